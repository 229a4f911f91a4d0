// Times the window's source-list commands on a long list, driven through the real window
// (offscreen) as a user would: dropping files, "Sort / Reverse", "Move Down" and
// "Move Up" of one block of half the rows, "Remove" of that block, then the same commands
// on every other row selected (as many separate blocks as rows moved). Each time covers
// the command and the repaint it causes. Prints the median of several rounds, after a
// small round that is not timed.
//
//   bench_list [rows] [rounds]      (default 10000 and 5)

#include "ScriptedPrompts.h"
#include "TestEnv.h"
#include "gui/window/Main.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QItemSelection>
#include <QMimeData>
#include <QPushButton>
#include <QTreeView>
#include <QUrl>
#include <QtTest>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <numeric>
#include <random>
#include <vector>

namespace {

// Paths in a shuffled order, so that sorting has work to do, in both letter cases.
QStringList shuffledPaths(int count) {
    std::vector<int> numbers(count);
    std::iota(numbers.begin(), numbers.end(), 0);
    std::shuffle(numbers.begin(), numbers.end(), std::mt19937(42));
    QStringList paths;
    for (int n : numbers)
        paths.append(QString("/bench/Folder %1/%2 report %3.pdf")
                         .arg(n % 97)
                         .arg(n % 2 ? "Annual" : "annual")
                         .arg(n, 5, 10, QChar('0')));
    return paths;
}

class Round {
public:
    explicit Round(ScriptedPrompts &prompts) : m_window(prompts) {
        m_window.show();
        if (!QTest::qWaitForWindowExposed(&m_window))
            fail("the window never showed");
        m_list = m_window.findChild<QTreeView *>("ListView");
    }

    int rows() const { return m_list->model()->rowCount(); }

    // Milliseconds of one step and the events it leaves behind (layout, repaint).
    double timed(const std::function<void()> &step) {
        QCoreApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        step();
        QCoreApplication::processEvents();
        return double(timer.nsecsElapsed()) / 1e6;
    }

    void drop(const QStringList &paths) {
        QMimeData mime;
        QList<QUrl> urls;
        for (const QString &path : paths)
            urls.append(QUrl::fromLocalFile(path));
        mime.setUrls(urls);
        QWidget *target = m_list->viewport();
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        QDropEvent dropEvent(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &dropEvent);
    }

    void click(const char *button) {
        auto *b = m_window.findChild<QPushButton *>(button);
        if (!b->isEnabled())
            fail(QString("%1 is disabled").arg(button));
        b->click();
    }

    // Selects rows first, first + step, ... up to last, as a click and shift-clicks
    // would, with the current row on the first of them.
    void select(int first, int last, int step) {
        QItemSelection selection;
        QAbstractItemModel *model = m_list->model();
        for (int row = first; row <= last; row += step)
            selection.select(model->index(row, 0), model->index(row, model->columnCount() - 1));
        m_list->selectionModel()->setCurrentIndex(model->index(first, 0),
                                                  QItemSelectionModel::NoUpdate);
        m_list->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
        QCoreApplication::processEvents();
    }

    int selectedCount() const { return int(m_list->selectionModel()->selectedRows().size()); }

    [[noreturn]] static void fail(const QString &why) {
        std::fprintf(stderr, "bench_list: %s\n", qPrintable(why));
        std::exit(1);
    }
    void expect(bool ok, const QString &what) const {
        if (!ok)
            fail(what);
    }

private:
    TFormMain m_window;
    QTreeView *m_list = nullptr;
};

using Times = std::map<QString, std::vector<double>>;

void oneRound(int count, Times &times) {
    ScriptedPrompts prompts;
    Round round(prompts);
    const QStringList paths = shuffledPaths(count);
    const int half = count / 2;
    const int first = count / 4, last = first + half - 1;

    times["drop"].push_back(round.timed([&] { round.drop(paths); }));
    round.expect(round.rows() == count, "the drop added a wrong number of rows");
    times["sort (ascending)"].push_back(round.timed([&] { round.click("ButtonSort"); }));
    times["sort (descending)"].push_back(round.timed([&] { round.click("ButtonSort"); }));

    round.select(first, last, 1);
    times["move down, one block"].push_back(round.timed([&] { round.click("ButtonMoveDown"); }));
    round.expect(round.selectedCount() == half, "the block lost rows from its selection");
    times["move up, one block"].push_back(round.timed([&] { round.click("ButtonMoveUp"); }));
    times["remove, one block"].push_back(round.timed([&] { round.click("ButtonRemove"); }));
    round.expect(round.rows() == count - half, "remove left a wrong number of rows");

    times["drop, half listed"].push_back(round.timed([&] { round.drop(paths); }));
    round.expect(round.rows() == count, "the second drop added a wrong number of rows");
    round.select(0, count - 2, 2);
    times["move down, every other row"].push_back(
        round.timed([&] { round.click("ButtonMoveDown"); }));
    times["move up, every other row"].push_back(round.timed([&] { round.click("ButtonMoveUp"); }));
    times["remove, every other row"].push_back(round.timed([&] { round.click("ButtonRemove"); }));
    round.expect(round.rows() == count - count / 2, "remove left a wrong number of rows");
    times["remove all"].push_back(round.timed([&] { round.click("ButtonRemoveAll"); }));
}

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TestEnv env; // the window reads and writes its settings in a private home
    const int count = argc > 1 ? std::max(4, std::atoi(argv[1])) : 10000;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;

    // A small untimed round first: the first window of a process pays once for fonts,
    // styles and the first paint, whatever the length of its list.
    Times warmUp;
    oneRound(100, warmUp);

    Times times;
    for (int i = 0; i < rounds; ++i)
        oneRound(count, times);

    const char *order[] = {"drop",
                           "sort (ascending)",
                           "sort (descending)",
                           "move down, one block",
                           "move up, one block",
                           "remove, one block",
                           "drop, half listed",
                           "move down, every other row",
                           "move up, every other row",
                           "remove, every other row",
                           "remove all"};
    std::printf("%d rows, median of %d rounds (block: %d rows)\n", count, rounds, count / 2);
    for (const char *name : order) {
        std::vector<double> &t = times[name];
        std::sort(t.begin(), t.end());
        std::printf("  %-28s %10.1f ms\n", name, t[t.size() / 2]);
    }
    return 0;
}
