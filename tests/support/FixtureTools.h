#pragma once

#include "TestEnv.h"

#include <QList>
#include <QStringList>

// Stand-ins for the outside tools: tiny shell scripts in a folder of their own that
// append each call's arguments to calls.log there and answer from files that the
// test puts beside them. Each tool lives in its own folder, so their logs and
// answers never mix.
class FixtureTool {
public:
    // pdftk: "SRC dump_data output -" prints answer.<file name of SRC>, else
    //   "NumberOfPages: 1"; "SRC... cat output OUT" writes OUT; "SRC... cat output OUT
    //   verbose" also lists as many pages of each SRC as its answer counts (nothing
    //   with handles).
    // MuPDFTool: "info -m SRC" prints answer.<file name>, else "x\nPages: 1";
    //   "edit -o OUT copy SRC 1- ..." writes OUT.
    // BeCyPDFMetaEdit: "SRC -tf > -tm o -M auto -q" copies export.<file name of SRC,
    //   or of what the link SRC leads to> to SRC.ini when it exists (else writes none); "OUT -PM c
    //   -tf FILE -tm o -q" copies FILE to imported.ini and puts a copy of OUT in its place.
    // Any of them: when the file fail.<verb> exists (verb: query, concat, export,
    // import), that call prints "boom <args>" to stderr and exits with status 3;
    // when the file silent.<verb> exists, it does nothing and ends well; when
    // hang.<verb> exists, it writes part of its file (SRC.ini, the output), starts a
    // child that sleeps, writes both their pids to pids.<verb> and waits for ever
    // (stubborn.<verb>: the same, ignoring SIGTERM and SIGINT); when the file slow
    // exists, every call first sleeps as many seconds as it says. Each knob also comes
    // for one source: "<verb>.<file name of SRC>" (fail.query.b.pdf, hang.export.c.pdf,
    // pids.query.c.pdf), and slow.<file name> slows the calls about that source only.
    enum class Kind { Pdftk, MuPDFTool, BeCyPDFMetaEdit };

    FixtureTool(const TestEnv &env, Kind kind);

    QString path() const { return m_path; }
    QString dir() const { return m_dir; }

    // Each call's arguments, in call order.
    QList<QStringList> calls() const;
    // The last call with arg among its arguments ("cat", "copy"): tools of a Run may
    // start in any order. Empty when there is none.
    QStringList lastCallWith(const QString &arg) const;

    void setAnswer(const QString &sourceFileName, const QByteArray &answer) const;
    void setExport(const QString &sourceFileName, const QByteArray &exportBytes) const;
    void failOn(const QString &verb) const;
    void silentOn(const QString &verb) const;
    void hangOn(const QString &verb, bool ignoringTerm = false) const;
    void slowDown(const QString &seconds, const QString &sourceFileName = QString()) const;
    // The pids of a hanging call and of its child, once it has written them.
    QList<qint64> hangingPids(const QString &verb) const;
    // What the last import was handed, or empty.
    QByteArray imported() const;

private:
    void put(const QString &name, const QByteArray &content) const;
    QString m_dir;
    QString m_path;
};
