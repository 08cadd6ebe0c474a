// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>

#include <functional>
#include <memory>

class QWebEnginePage;

namespace webengine {

// How much a page's origin keeps in the engine's storage, as the engine tells the page itself
// (navigator.storage.estimate()), asked in a world of our own, which the page can neither see nor
// change. The engine tells it only to pages of a secure context (https, or this machine).
class StorageUsage
{
public:
    // The origin of the document that answered, and what it keeps: kNotYet before its first
    // count, kUntold where the engine does not tell it.
    using Answer = std::function<void(const QString &origin, qint64 bytes)>;
    static constexpr qint64 kNotYet = -1;
    static constexpr qint64 kUntold = -2;

    StorageUsage();
    ~StorageUsage();

    // Asks again, unless a question is still unanswered. The engine counts on its own time: the
    // answer is its count at the question before. Never answers once this is gone.
    void ask(QWebEnginePage *page, Answer answer);
    // A new document, or a new page: an unanswered question may never be answered.
    void reset();

private:
    struct Question;
    std::unique_ptr<Question> m_question;
};

} // namespace webengine
