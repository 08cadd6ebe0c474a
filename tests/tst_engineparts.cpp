// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

// The browser control's parts that need no engine: when a screen reader hears of a page, how
// many dialogs a window's pages may show, and which failures get a page of our own.
#include "support/guardedtest.h"

#include "plugins/webengine/dialogallowance.h"
#include "plugins/webengine/memorybudget.h"
#include "plugins/webengine/ownpages.h"
#include "plugins/webengine/pageannouncement.h"
#include "plugins/webengine/storagequota.h"

#include <QApplication>
#include <QMap>
#include <QTest>

#include <memory>
#include <vector>

using webengine::DialogAllowance;
using webengine::MemoryBudget;
using webengine::PageAnnouncement;
using webengine::StorageQuota;

namespace {

// A node of an accessibility tree as the engine builds one under its view.
class Node final : public QAccessibleInterface
{
public:
    explicit Node(QAccessible::Role role) : m_role(role) {}
    ~Node() override { qDeleteAll(m_children); }

    Node *add(QAccessible::Role role)
    {
        auto *node = new Node(role);
        node->m_parent = this;
        m_children << node;
        return node;
    }

    bool isValid() const override { return true; }
    QObject *object() const override { return nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *parent() const override { return m_parent; }
    QAccessibleInterface *child(int index) const override { return m_children.value(index); }
    int childCount() const override { return int(m_children.size()); }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        for (qsizetype i = 0; i < m_children.size(); ++i) {
            if (m_children[i] == child)
                return int(i);
        }
        return -1;
    }
    QString text(QAccessible::Text) const override { return {}; }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override { return {}; }
    QAccessible::Role role() const override { return m_role; }
    QAccessible::State state() const override { return {}; }

private:
    QAccessible::Role m_role;
    Node *m_parent = nullptr;
    QList<Node *> m_children;
};

// What happens to the page, at a time after the test's start: a load ends, or the engine
// describes a page (by a letter; empty: none described).
struct Event
{
    qint64 atMs;
    QString what; // "load", a page's letter, or "" for no description
};

} // namespace

Q_DECLARE_METATYPE(QList<Event>)

class TestEngineParts : public QObject
{
    Q_OBJECT

private slots:
    // The engine puts the page's document a few levels under its view; a document without
    // content is no description yet.
    void aPageIsDescribedOnceItsDocumentHasContent_data()
    {
        QTest::addColumn<int>("depth"); // of the document under the view
        QTest::addColumn<bool>("content");
        QTest::addColumn<bool>("found");
        QTest::newRow("right under the view") << 1 << true << true;
        QTest::newRow("where the engine puts it") << 3 << true << true;
        QTest::newRow("a document still empty") << 3 << false << false;
        QTest::newRow("deeper than any view of the engine's") << 5 << true << false;
    }

    void aPageIsDescribedOnceItsDocumentHasContent()
    {
        QFETCH(int, depth);
        QFETCH(bool, content);
        QFETCH(bool, found);
        Node view(QAccessible::Client);
        Node *parent = &view;
        for (int level = 1; level < depth; ++level) {
            parent->add(QAccessible::Pane);
            parent = parent->add(QAccessible::Grouping);
        }
        Node *document = parent->add(QAccessible::WebDocument);
        if (content)
            document->add(QAccessible::Paragraph);
        QCOMPARE(webengine::describedPage(&view), found ? document : nullptr);
    }

    // When a screen reader is told that a page has the keyboard: once the engine has described
    // it, not of the former page's description that lingers, again if the description is
    // replaced soon after, and not for ever.
    void aLoadedPageIsToldOfOnce_data()
    {
        QTest::addColumn<QList<Event>>("events");
        QTest::addColumn<QStringList>("toldOf"); // letter@ms
        QTest::newRow("described at once")
            << QList<Event>{{0, "load"}, {0, "A"}} << QStringList{"A@100"};
        QTest::newRow("described seconds after the load")
            << QList<Event>{{0, "load"}, {0, ""}, {5000, "A"}} << QStringList{"A@5000"};
        QTest::newRow("described just inside the wait")
            << QList<Event>{{0, "load"}, {29950, "A"}} << QStringList{"A@30000"};
        QTest::newRow("described after the wait")
            << QList<Event>{{0, "load"}, {30150, "A"}} << QStringList{};
        QTest::newRow("the former page's description, replaced in a moment")
            << QList<Event>{{0, "load"}, {0, "A"}, {2000, "load"}, {2500, "B"}}
            << QStringList{"A@100", "B@2500"};
        QTest::newRow("the former page's description, kept: the page loaded again")
            << QList<Event>{{0, "load"}, {0, "A"}, {2000, "load"}}
            << QStringList{"A@100", "A@3100"};
        QTest::newRow("replaced soon after it was told of")
            << QList<Event>{{0, "load"}, {0, "A"}, {2000, "B"}} << QStringList{"A@100", "B@2000"};
        QTest::newRow("replaced long after it was told of")
            << QList<Event>{{0, "load"}, {0, "A"}, {3200, "B"}} << QStringList{"A@100"};
        QTest::newRow("a new load looks again")
            << QList<Event>{{0, "load"}, {0, "A"}, {10000, "load"}, {10000, "B"}}
            << QStringList{"A@100", "B@10100"};
    }

    void aLoadedPageIsToldOfOnce()
    {
        QFETCH(QList<Event>, events);
        QFETCH(QStringList, toldOf);
        qint64 now = 0;
        Node view(QAccessible::Client);
        // Each letter's document, made when first described; the cache of interfaces owns
        // what it has given an id.
        QMap<QString, Node *> documents;
        QString described;
        QStringList told;
        PageAnnouncement announcement({[] { return true; },
                                       [&]() -> QAccessibleInterface * {
                                           if (described.isEmpty())
                                               return nullptr;
                                           return documents.value(described);
                                       },
                                       [&](QAccessibleInterface *document) {
                                           told << QStringLiteral("%1@%2").arg(
                                               documents.key(static_cast<Node *>(document)))
                                                       .arg(now);
                                       },
                                       [&] { return now; }});
        // The announcement's own timer, as the event loop would run it: a look every interval
        // from the start on, after what happened by then.
        qint64 nextLook = 0;
        qsizetype next = 0;
        for (; now <= 40000; now += 10) {
            for (; next < events.size() && events[next].atMs <= now; ++next) {
                const QString &what = events[next].what;
                if (what == QLatin1String("load")) {
                    announcement.start();
                    nextLook = now + PageAnnouncement::kLookEveryMs;
                    continue;
                }
                if (!what.isEmpty() && !documents.contains(what)) {
                    auto *document = new Node(QAccessible::WebDocument);
                    document->add(QAccessible::Paragraph);
                    documents.insert(what, document);
                }
                described = what;
            }
            if (announcement.looking() && now >= nextLook) {
                announcement.look();
                nextLook += PageAnnouncement::kLookEveryMs;
            }
        }
        QCOMPARE(told, toldOf);
        QVERIFY(!announcement.looking());
        for (Node *document : std::as_const(documents)) {
            if (QAccessible::Id id = QAccessible::uniqueId(document))
                QAccessible::deleteAccessibleInterface(id);
        }
    }

    // No screen reader, or the keyboard elsewhere: nothing to tell, nothing looked for.
    void nothingIsToldWhenNoOneHears()
    {
        qint64 now = 0;
        Node document(QAccessible::WebDocument);
        document.add(QAccessible::Paragraph);
        int told = 0;
        PageAnnouncement announcement({[] { return false; },
                                       [&]() -> QAccessibleInterface * { return &document; },
                                       [&](QAccessibleInterface *) { ++told; },
                                       [&] { return now; }});
        announcement.start();
        now += PageAnnouncement::kLookEveryMs;
        announcement.look();
        QVERIFY(!announcement.looking());
        QCOMPARE(told, 0);
    }

    // The dialogs a browser window's pages may show: three in any minute, counted only when
    // shown, whichever site or page asks (the allowance knows none of them).
    void theWindowsPagesShowAFewDialogsAMinute_data()
    {
        QTest::addColumn<QList<qint64>>("askedAtMs");
        QTest::addColumn<QList<bool>>("shown");
        QTest::newRow("three at once, the fourth not")
            << QList<qint64>{0, 0, 0, 0} << QList<bool>{true, true, true, false};
        QTest::newRow("spread over the minute")
            << QList<qint64>{0, 20000, 40000, 59999}
            << QList<bool>{true, true, true, false};
        QTest::newRow("the first is a minute old")
            << QList<qint64>{0, 1, 2, 60000, 60000} << QList<bool>{true, true, true, true, false};
        QTest::newRow("one refused is not counted")
            << QList<qint64>{0, 0, 0, 30000, 60000, 60000, 60000, 60001}
            << QList<bool>{true, true, true, false, true, true, true, false};
        QTest::newRow("an hour later, three again")
            << QList<qint64>{0, 0, 0, 3600000, 3600000, 3600000, 3600000}
            << QList<bool>{true, true, true, true, true, true, false};
    }

    void theWindowsPagesShowAFewDialogsAMinute()
    {
        QFETCH(QList<qint64>, askedAtMs);
        QFETCH(QList<bool>, shown);
        qint64 now = 0;
        DialogAllowance allowance([&] { return now; });
        QList<bool> answers;
        for (qint64 at : askedAtMs) {
            now = at;
            answers << allowance.take();
        }
        QCOMPARE(answers, shown);
    }

    // What the run's origins keep, counted as the pages say: an origin past its own quota is
    // refused whether it grows or not; one that grows while the run is past its quota is refused
    // too, and one that keeps what it had is not.
    void theRunsOriginsKeepWithinTheirQuotas_data()
    {
        QTest::addColumn<QStringList>("origins");
        QTest::addColumn<QList<int>>("mebibytes"); // each origin's count, in turn
        QTest::addColumn<QList<bool>>("within");
        const QString a = QStringLiteral("http://a.test"), b = QStringLiteral("http://b.test"),
                      c = QStringLiteral("http://c.test"), d = QStringLiteral("http://d.test");
        QTest::newRow("growing to its quota") << QStringList{a, a, a} << QList<int>{0, 50, 100}
                                              << QList<bool>{true, true, true};
        QTest::newRow("past it, and shrinking")
            << QStringList{a, a, a} << QList<int>{101, 150, 120} << QList<bool>{false, false, false};
        QTest::newRow("the fourth origin past the run's quota")
            << QStringList{a, b, c, d, d} << QList<int>{90, 90, 90, 20, 40}
            << QList<bool>{true, true, true, true, false};
        QTest::newRow("one that keeps what it had, with the run past its quota")
            << QStringList{a, b, c, d, a, a} << QList<int>{10, 100, 100, 100, 10, 11}
            << QList<bool>{true, true, true, false, true, false};
        QTest::newRow("room again once an origin keeps less")
            << QStringList{a, b, c, d, a, d} << QList<int>{100, 100, 100, 10, 50, 40}
            << QList<bool>{true, true, true, false, true, true};
    }

    void theRunsOriginsKeepWithinTheirQuotas()
    {
        QFETCH(QStringList, origins);
        QFETCH(QList<int>, mebibytes);
        QFETCH(QList<bool>, within);
        StorageQuota quota;
        QList<bool> answers;
        for (int i = 0; i < origins.size(); ++i)
            answers << quota.count(origins.at(i), qint64(mebibytes.at(i)) << 20);
        QCOMPARE(answers, within);
    }

    // What the pages hold in this process, looked at in turn (MiB over the run's first page, and
    // when): past the budget it is given back, and what a give-back could not free is not asked
    // for again, until the process has gone below it.
    void thePagesHoldNoMoreThanTheBudget_data()
    {
        QTest::addColumn<QList<int>>("mebibytes");
        QTest::addColumn<QList<int>>("atMs");
        QTest::addColumn<QList<bool>>("over"); // each look; every "over" gives back
        QTest::newRow("growing to the budget")
            << QList<int>{0, 200, 300} << QList<int>{0, 1, 2} << QList<bool>{false, false, false};
        QTest::newRow("past it, given back, freed")
            << QList<int>{301, 350, 20} << QList<int>{0, 1000, 2000}
            << QList<bool>{true, false, false};
        QTest::newRow("past it again once freed")
            << QList<int>{301, 20, 400} << QList<int>{0, 2000, 3000}
            << QList<bool>{true, false, true};
        QTest::newRow("a give-back that frees nothing")
            << QList<int>{400, 400, 400, 650} << QList<int>{0, 2000, 5000, 6000}
            << QList<bool>{true, false, false, false};
        QTest::newRow("past the budget over what could not be freed")
            << QList<int>{400, 400, 701} << QList<int>{0, 2000, 3000}
            << QList<bool>{true, false, true};
        QTest::newRow("what could not be freed, freed later")
            << QList<int>{400, 400, 0, 301} << QList<int>{0, 2000, 3000, 4000}
            << QList<bool>{true, false, false, true};
    }

    void thePagesHoldNoMoreThanTheBudget()
    {
        QFETCH(QList<int>, mebibytes);
        QFETCH(QList<int>, atMs);
        QFETCH(QList<bool>, over);
        constexpr qint64 kStart = qint64(200) << 20;
        MemoryBudget budget;
        QVERIFY(!budget.over(kStart + (qint64(500) << 20), 0)); // nothing counts before the start
        budget.start(kStart);
        QList<bool> answers;
        for (int i = 0; i < mebibytes.size(); ++i) {
            answers << budget.over(kStart + (qint64(mebibytes.at(i)) << 20), atMs.at(i));
            if (answers.last())
                budget.givenBack(atMs.at(i));
        }
        QCOMPARE(answers, over);
    }

    // Past the budget while the page the user asked for is loading: it is stopped only where it
    // took the memory itself; what the pages before it held sends the address on to a fresh
    // page (in a sanitized run the run's storage quota stopped the fourth site at 311 MiB kept,
    // and the store's page asked for next was stopped as it loaded).
    void thePageAskedForIsStoppedOnlyForWhatItTook_data()
    {
        QTest::addColumn<int>("atAsk"); // MiB over the start as the user asked
        QTest::addColumn<int>("now");
        QTest::addColumn<bool>("heldBefore");
        QTest::newRow("the store's page after sites that kept near the budget")
            << 292 << 302 << true;
        QTest::newRow("a page that fills the budget as it loads") << 10 << 320 << false;
        QTest::newRow("a page that takes a quarter of it on top of the others'")
            << 240 << 320 << false;
    }

    void thePageAskedForIsStoppedOnlyForWhatItTook()
    {
        QFETCH(int, atAsk);
        QFETCH(int, now);
        QFETCH(bool, heldBefore);
        constexpr qint64 kStart = qint64(200) << 20;
        MemoryBudget budget;
        budget.start(kStart);
        const qint64 resident = kStart + (qint64(now) << 20);
        QVERIFY(budget.over(resident, 0));
        QCOMPARE(MemoryBudget::heldBeforeTheAsk(resident, kStart + (qint64(atAsk) << 20)),
                 heldBefore);
    }

    // The failures no server of the tests' makes on demand: which of the engine's errors get a
    // page of ours, and which words.
    void whichErrorsGetOurPage_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("words"); // empty: no page of ours
        QTest::newRow("timed out") << -7 << QStringLiteral("took too long");
        QTest::newRow("connection timed out") << -118 << QStringLiteral("took too long");
        QTest::newRow("a certificate's") << -202 << QStringLiteral("could not prove");
        QTest::newRow("a load given up") << -3 << QString();
        QTest::newRow("a scheme no one knows") << -302 << QString();
        QTest::newRow("a server's own 404") << 404 << QString();
    }

    void whichErrorsGetOurPage()
    {
        QFETCH(int, code);
        QFETCH(QString, words);
        const webengine::Failure failure = webengine::loadFailure(code);
        QCOMPARE(failure == webengine::Failure::None, words.isEmpty());
        if (!words.isEmpty())
            QVERIFY(webengine::ownPage(failure, QUrl("http://shop.example/")).html.contains(words));
    }
};

ROSEQUILL_TEST_MAIN(TestEngineParts)
#include "tst_engineparts.moc"
