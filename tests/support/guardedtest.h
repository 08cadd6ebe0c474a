// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#pragma once

// QtTest ends the whole test program when a test function throws (Qt 6.4 and 6.8 alike): it
// reports "Caught unhandled exception", then lets the exception go on past main, and the results
// of every function after it are lost. A test function that calls the program straight (a load,
// an index past a control array) can meet a run-time error that way. GuardedTest<Test> is Test
// with its test functions run inside a catch: such an exception fails that function, as a QFAIL
// does, and the run goes on with the next one.
//
// QtTest calls a test function through the test object's meta-object, by the moc's dispatch
// function it names. The guarded object names a copy of Test's meta-object whose dispatch runs
// Test's own in a try block; everything else of the copy is Test's.
#include <QMetaObject>
#include <QTest>

#include <exception>

template <typename Test> class GuardedTest final : public Test
{
public:
    using Test::Test;

    const QMetaObject *metaObject() const override { return &guarded(); }

private:
    static const QMetaObject &guarded()
    {
        static const QMetaObject meta = [] {
            QMetaObject copy = Test::staticMetaObject;
            copy.d.static_metacall = &call;
            return copy;
        }();
        return meta;
    }

    static void call(QObject *object, QMetaObject::Call call, int id, void **arguments)
    {
        try {
            Test::staticMetaObject.d.static_metacall(object, call, id, arguments);
        } catch (const std::exception &error) {
            QTest::qFail(qPrintable(QStringLiteral("the test function threw: %1")
                                        .arg(QString::fromUtf8(error.what()))),
                         __FILE__, __LINE__);
        } catch (...) {
            QTest::qFail("the test function threw", __FILE__, __LINE__);
        }
    }
};

// QTEST_MAIN, QTEST_GUILESS_MAIN and QTEST_APPLESS_MAIN for a guarded test.
#define ROSEQUILL_TEST_MAIN(Test) QTEST_MAIN(GuardedTest<Test>)
#define ROSEQUILL_TEST_GUILESS_MAIN(Test) QTEST_GUILESS_MAIN(GuardedTest<Test>)
#define ROSEQUILL_TEST_APPLESS_MAIN(Test) QTEST_APPLESS_MAIN(GuardedTest<Test>)
