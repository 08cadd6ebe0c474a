// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#include "signoflife.h"

#include <QObject>
#include <QPointer>
#include <QWebEnginePage>
#include <QWebEngineScript>

namespace webengine {

// A QObject, so that an answer coming after the question was dropped finds it gone.
struct SignOfLife::Question : QObject
{
    bool answered = false;
    int frames = 0;
};

SignOfLife::SignOfLife() = default;
SignOfLife::~SignOfLife() = default;

void SignOfLife::ask(QWebEnginePage *page)
{
    // Leaving before m_asked restarts keeps the wait counted from the first unanswered question;
    // asking twice a second would otherwise never let it pass kUnresponsiveAfterMs.
    if (m_question && !m_question->answered)
        return;
    auto question = std::make_unique<Question>();
    // Carried over so that heavy() still goes by the last answer while this one is pending.
    question->frames = m_question ? m_question->frames : 0;
    m_question = std::move(question);
    m_asked.start();
    // The top window is not counted. The count ends at 101 at most, one past the limit, which is
    // just enough for heavy() to tell; an exception leaves the count reached so far.
    page->runJavaScript(
        QStringLiteral("(() => { let n = 0; const count = w => { for (let i = 0; i < w.length "
                       "&& n <= %1; ++i) { ++n; count(w[i]); } }; try { count(window); } "
                       "catch (e) {} return n; })()")
            .arg(kHeavyPageFrames),
        QWebEngineScript::ApplicationWorld,
        [question = QPointer<Question>(m_question.get()),
         asked = QPointer<QWebEnginePage>(page)](const QVariant &frames) {
            // Also for tests, which cannot see the question.
            if (asked)
                asked->setProperty("frames", frames);
            if (!question)
                return;
            question->answered = true;
            question->frames = frames.toInt();
        });
}

void SignOfLife::reset()
{
    m_question.reset();
}

void SignOfLife::documentChanges()
{
    // An answered question stays, and its frame count with it, until the new document answers.
    if (m_question && m_question->answered)
        return;
    m_question.reset();
}

bool SignOfLife::unresponsive() const
{
    // m_asked is read only once a question exists, since ask() is what starts it.
    return m_question && !m_question->answered && m_asked.elapsed() > kUnresponsiveAfterMs;
}

bool SignOfLife::heavy() const
{
    return m_question && m_question->frames > kHeavyPageFrames;
}

} // namespace webengine
