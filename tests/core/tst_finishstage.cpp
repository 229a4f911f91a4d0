#include "core/pipeline/FinishStage.h"
#include "core/pipeline/PageLayout.h"
#include "core/pipeline/RunPlan.h"

#include <QtTest>

// What the binder asks of the finishing step: when it runs at all, and the plan it writes.
class TestFinishStage : public QObject {
    Q_OBJECT

    static qs::RunRequest request(const QStringList &pages) {
        qs::RunRequest request;
        for (qsizetype i = 0; i < pages.size(); ++i) {
            qs::BookEntry entry = qs::sourceEntry(QString("/s/%1.pdf").arg(QChar(char('a' + i))));
            entry.pages = pages.at(i);
            request.book.entries.append(entry);
        }
        return request;
    }

    // What the finishing plan holds once the counts are in, as the Run writes it.
    static QByteArray planText(const qs::RunRequest &r, const QList<qint32> &counts,
                               const QList<bool> &labelled) {
        const qs::RunPlan plan = qs::planRun(r);
        return qs::finishPlanText(plan, qs::placeSources(plan, counts),
                                  qs::finishNeeds(plan, labelled));
    }

private slots:
    void labelsAreToldByTheCountAnswers() {
        QVERIFY(qs::answerTellsOfLabels("InfoBegin\nNumberOfPages: 3\nPageLabelBegin\n"));
        QVERIFY(qs::answerTellsOfLabels("PDF file:\r\nPages: 3\r\nPageLabels: yes\r\n"));
        QVERIFY(!qs::answerTellsOfLabels("PDF file:\nPages: 3\n"));
        QVERIFY(!qs::answerTellsOfLabels("InfoValue: no PageLabel here\n"));
    }

    // Nothing new in use: no finishing run, so the tools run as they always did.
    void finishingRunsOnlyWhenAsked_data() {
        QTest::addColumn<bool>("keepLabels");
        QTest::addColumn<QList<bool>>("labelled");
        QTest::addColumn<bool>("oddStarts");
        QTest::addColumn<QString>("author");
        QTest::addColumn<bool>("compact");
        QTest::addColumn<bool>("linearize");
        QTest::addColumn<bool>("runs");
        const QList<bool> none{false, false};
        QTest::newRow("nothing") << true << none << false << "" << false << false << false;
        QTest::newRow("a labelled source")
            << true << QList<bool>{false, true} << false << "" << false << false << true;
        QTest::newRow("labels off")
            << false << QList<bool>{true, true} << false << "" << false << false << false;
        QTest::newRow("odd starts") << true << none << true << "" << false << false << true;
        QTest::newRow("a property")
            << false << QList<bool>{} << false << "Ann" << false << false << true;
        QTest::newRow("compact") << true << none << false << "" << true << false << true;
        QTest::newRow("linearized") << true << none << false << "" << false << true << true;
    }
    void finishingRunsOnlyWhenAsked() {
        QFETCH(bool, keepLabels);
        QFETCH(QList<bool>, labelled);
        QFETCH(bool, oddStarts);
        QFETCH(QString, author);
        QFETCH(bool, compact);
        QFETCH(bool, linearize);
        QFETCH(bool, runs);
        qs::RunRequest r = request({"", ""});
        r.keepPageLabels = keepLabels;
        r.book.options.oddStarts = oddStarts;
        r.book.options.properties.author = author;
        r.book.options.compact = compact;
        r.book.options.linearize = linearize;
        QCOMPARE(qs::finishNeeds(qs::planRun(r), labelled).any(), runs);
    }

    // The form of the write ends the plan; with a contents page, whose write comes last,
    // that write linearizes.
    void planEndsWithTheWritesForm() {
        qs::RunRequest r = request({"", ""});
        r.book.options.compact = true;
        r.book.options.linearize = true;
        QVERIFY(planText(r, {1, 1}, {}).endsWith("compact\nlinearize\n"));
        r.book.options.contents.enabled = true;
        QVERIFY(planText(r, {1, 1}, {}).endsWith("pages 1\ncompact\n"));
    }

    // Blanks follow sources of an odd page count but the last; values are escaped;
    // Producer and the title's display come with the properties.
    void planListsThePagesInOrder() {
        qs::RunRequest r = request({"", "3-1,5", "2", "last"});
        r.book.options.oddStarts = true;
        r.book.options.properties = {"Größe\nzwei", "", "a\\b", ""};
        const QByteArray plan = planText(r, {2, 5, 3, 7}, {false, false, false, false});
        QCOMPARE(plan, QByteArray("quiresmith-finish 1\n"
                                  "labels keep\n"
                                  "source /s/a.pdf\npages 1-2\n"
                                  "source /s/b.pdf\npages 3-1,5\n"
                                  "source /s/c.pdf\npages 2\nblank\n"
                                  "source /s/d.pdf\npages 7\n"
                                  "info Title Größe\\nzwei\n"
                                  "info Subject a\\\\b\n"
                                  "info Producer Quiresmith " QS_VERSION_TEXT "\n"
                                  "display-doc-title\n"
                                  "compact\n"));
        r.keepPageLabels = false;
        r.book.options.oddStarts = false;
        r.book.options.properties = {};
        QCOMPARE(planText(r, {2, 5, 3, 7}, {}).split('\n').mid(1, 3),
                 QByteArrayList({"labels drop", "source /s/a.pdf", "pages 1-2"}));
    }

    // The size goes in points, shorter side first, whatever way round it was typed; an
    // image on a paper of its own keeps it, one on its own size does not.
    void planGivesThePageSize_data() {
        QTest::addColumn<QString>("size");
        QTest::addColumn<int>("imagePage");
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<bool>("ownSize");
        QTest::newRow("a4, images on a4")
            << "a4" << int(qs::ImagePage::A4) << QByteArray("page-size 595.276 841.890 fit")
            << true;
        QTest::newRow("landscape inches, images their own size")
            << "11x8.5in" << int(qs::ImagePage::Image)
            << QByteArray("page-size 612.000 792.000 fit") << false;
        QTest::newRow("first") << "first" << int(qs::ImagePage::Letter)
                               << QByteArray("page-size first fit") << true;
    }
    void planGivesThePageSize() {
        QFETCH(QString, size);
        QFETCH(int, imagePage);
        QFETCH(QByteArray, line);
        QFETCH(bool, ownSize);
        qs::RunRequest r = request({"", ""});
        r.book.entries[1].path = "/s/scan.png";
        r.book.options.imagePage = qs::ImagePage(imagePage);
        r.book.options.pageSize = {.size = size, .fit = qs::PageFit::Fit};
        const QByteArrayList plan = planText(r, {1, 1}, {}).split('\n');
        QVERIFY2(plan.contains(line), plan.join('\n').constData());
        QCOMPARE(plan.contains("own-size"), ownSize);
        // own-size follows the image's pages, never the PDF's.
        if (ownSize)
            QCOMPARE(plan.at(plan.indexOf("own-size") - 2).startsWith("source "), true);
        QCOMPARE(plan.count("own-size"), ownSize ? 1 : 0);
    }
};

QTEST_GUILESS_MAIN(TestFinishStage)
#include "tst_finishstage.moc"
