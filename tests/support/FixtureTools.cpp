/*
 * Builds shell scripts that pose as three PDF tools and steers them through files in each script's
 * folder. A script is the common prologue plus one tool's tail: the prologue logs the call, the
 * tail sets verb and src and defines partial, and knobs then sleeps, hangs, fails or quits early
 * before the normal answer is given. The C++ side keeps just two paths; its setters write files
 * and its getters read them afresh at each call. A knob must therefore be written before the call
 * that is to feel it, and no method here takes one away again.
 */
#include "FixtureTools.h"

#include <QDir>
#include <QFile>

namespace {

// Logs the call (arguments separated by 0x1F, one call a line), then finds its verb.
const QByteArray kPrologue = R"sh(dir=$(dirname "$0")
us=$(printf '\037'); line=
for a do line="$line$a$us"; done
printf '%s\n' "$line" >> "$dir/calls.log"
answer() { if [ -f "$dir/answer.$(basename "$1")" ]; then cat "$dir/answer.$(basename "$1")"; else printf '%s' "$2"; fi; }
knobs() {
  name=; if [ -n "$src" ]; then name=$(basename "$(readlink -f "$src")"); fi
  if [ -f "$dir/slow" ]; then sleep "$(cat "$dir/slow")"; fi
  if [ -n "$name" ] && [ -f "$dir/slow.$name" ]; then sleep "$(cat "$dir/slow.$name")"; fi
  for k in "$verb" "$verb.$name"; do
    if [ "$k" = "$verb." ]; then continue; fi
    if [ -f "$dir/hang.$k" ] || [ -f "$dir/stubborn.$k" ]; then
      partial "$@"
      if [ -f "$dir/stubborn.$k" ]; then trap '' TERM INT; fi
      sleep 1000 &
      printf '%s %s\n' $$ $! > "$dir/pids.tmp.$$" && mv "$dir/pids.tmp.$$" "$dir/pids.$k"
      wait; exit 0
    fi
    if [ -f "$dir/fail.$k" ]; then echo "boom $*" >&2; exit 3; fi
    if [ -f "$dir/silent.$k" ]; then exit 0; fi
  done
}
)sh";

// For concat src stays empty, so a knob for a single source acts on queries only. output takes the
// argument before a trailing verbose: "a.pdf cat output o.pdf verbose" yields o.pdf.
const QByteArray kPdftk = R"sh(
if [ "$2" = dump_data ]; then verb=query; src=$1; else verb=concat; src=; fi
# The output: the last argument, or the one before "verbose".
output() { out=; prev=; for a do out=$a; [ "$a" = verbose ] && out=$prev; prev=$a; done; }
partial() { [ $verb = query ] && return; output "$@"; printf 'half' > "$out"; }
pages() { n=$(answer "$(readlink -f "$1")" 'NumberOfPages: 1' | sed -n 's/^NumberOfPages: //p' | head -n 1); echo "${n:-1}"; }
# "Adding page N ... from SRC" for every page of every source, as many as its answer's count.
listing() {
  case " $* " in *" cat output "*) ;; *) return ;; esac
  echo 'Creating Output ...'
  for a do
    [ "$a" = cat ] && break
    i=1; n=$(pages "$a")
    while [ $i -le $n ]; do echo "   Adding page $i XNORTHX  from $a"; i=$((i + 1)); done
  done
}
knobs "$@"
if [ $verb = query ]; then answer "$1" 'InfoBegin
NumberOfPages: 1
'; exit 0; fi
output "$@"
for last do :; done
if [ "$last" = verbose ]; then listing "$@"; fi
printf 'assembled by pdftk' > "$out"
)sh";

// Both forms carry their file third, SRC after "info -m" and OUT after "edit -o", so partial and
// the last line can use $3 directly.
const QByteArray kMuPDFTool = R"sh(
if [ "$1" = info ]; then verb=query; src=$3; else verb=concat; src=; fi
partial() { [ $verb = query ] || printf 'half' > "$3"; }
knobs "$@"
if [ $verb = query ]; then answer "$3" 'file:
Pages: 1
'; exit 0; fi
printf 'assembled by MuPDFTool' > "$3"
)sh";

// An import has FILE as its fifth argument. The copy and mv leave a new file under OUT's name,
// whereas a hanging import has appended to OUT in place.
const QByteArray kBeCyPDFMetaEdit = R"sh(
if [ "$2" = -tf ]; then verb=export; src=$1; else verb=import; src=; fi
partial() { if [ $verb = export ]; then printf 'half' > "$1.ini"; else printf 'half' >> "$1"; fi; }
knobs "$@"
if [ $verb = export ]; then
  name=$(basename "$(readlink -f "$1")")
  if [ -f "$dir/export.$name" ]; then cp "$dir/export.$name" "$1.ini"; fi
else
  cp "$5" "$dir/imported.ini"
  cp "$1" "$1.new" && mv "$1.new" "$1"
fi
)sh";

} // namespace

FixtureTool::FixtureTool(const TestEnv &env, Kind kind) {
    const char *name = kind == Kind::Pdftk       ? "pdftk"
                       : kind == Kind::MuPDFTool ? "MuPDFTool"
                                                 : "BeCyPDFMetaEdit";
    const QByteArray body = kind == Kind::Pdftk       ? kPdftk
                            : kind == Kind::MuPDFTool ? kMuPDFTool
                                                      : kBeCyPDFMetaEdit;
    m_path = env.writeScript(QString("tools-%1/%1").arg(name), kPrologue + body);
    // The script looks for its files beside itself, so this has to name the folder that
    // writeScript puts it in.
    m_dir = QDir(env.work()).filePath(QString("tools-%1").arg(name));
}

QList<QStringList> FixtureTool::calls() const {
    QFile log(m_dir + "/calls.log");
    QList<QStringList> calls;
    if (!log.open(QIODevice::ReadOnly))
        return calls;
    for (const QByteArray &line : log.readAll().split('\n')) {
        // A call made without arguments also logs a blank line, so it is not reported.
        if (line.isEmpty())
            continue;
        // The arguments a.pdf and dump_data come back as a.pdf, dump_data and an empty piece. An
        // empty argument in the middle is kept.
        QStringList args = QString::fromUtf8(line).split(QChar(0x1F));
        args.removeLast(); // after the last separator
        calls.append(args);
    }
    return calls;
}

// arg must equal a whole argument; part of a path does not match.
QStringList FixtureTool::lastCallWith(const QString &arg) const {
    const QList<QStringList> all = calls();
    for (auto call = all.crbegin(); call != all.crend(); ++call)
        if (call->contains(arg))
            return *call;
    return {};
}

// Replaces an existing file, and ends the program on a failed or short write.
void FixtureTool::put(const QString &name, const QByteArray &content) const {
    QFile file(m_dir + "/" + name);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        qFatal("cannot write %s", qPrintable(file.fileName()));
}

// A query looks the answer up by the name on its command line without following a link, while the
// verbose listing and the per-source knobs use the link's target.
void FixtureTool::setAnswer(const QString &sourceFileName, const QByteArray &answer) const {
    put("answer." + sourceFileName, answer);
}

void FixtureTool::setExport(const QString &sourceFileName, const QByteArray &exportBytes) const {
    put("export." + sourceFileName, exportBytes);
}

// The file's existence alone counts. knobs looks for a hang first, then fail, then silent.
void FixtureTool::failOn(const QString &verb) const {
    put("fail." + verb, {});
}
void FixtureTool::silentOn(const QString &verb) const {
    put("silent." + verb, {});
}
// A signal ignored by the script stays ignored in the sleep it starts afterwards, so with
// ignoringTerm neither process ends on SIGTERM.
void FixtureTool::hangOn(const QString &verb, bool ignoringTerm) const {
    put((ignoringTerm ? "stubborn." : "hang.") + verb, {});
}
// Both files can apply to one call; the two sleeps then add up.
void FixtureTool::slowDown(const QString &seconds, const QString &sourceFileName) const {
    put(sourceFileName.isEmpty() ? "slow" : "slow." + sourceFileName, seconds.toUtf8());
}

// The script moves the finished file into place, so "4711 4712" arrives whole: the tool's pid,
// then its child's.
QList<qint64> FixtureTool::hangingPids(const QString &verb) const {
    QFile file(m_dir + "/pids." + verb);
    QList<qint64> pids;
    if (file.open(QIODevice::ReadOnly))
        for (const QByteArray &pid : file.readAll().trimmed().split(' '))
            pids.append(pid.toLongLong());
    return pids;
}

QByteArray FixtureTool::imported() const {
    QFile file(m_dir + "/imported.ini");
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
