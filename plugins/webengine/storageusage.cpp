// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#include "storageusage.h"

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineScript>

namespace webengine {

// A QObject, so that an answer coming after the question was dropped finds it gone.
struct StorageUsage::Question : QObject
{
    bool answered = false;
};

StorageUsage::StorageUsage() = default;
StorageUsage::~StorageUsage() = default;

void StorageUsage::ask(QWebEnginePage *page, Answer answer)
{
    if (!page || (m_question && !m_question->answered))
        return;
    m_question = std::make_unique<Question>();
    // The count is kept in our world's own global object, one for each document.
    page->runJavaScript(
        QStringLiteral("(() => { const storage = navigator.storage; if (!storage || "
                       "!storage.estimate) return [location.origin, %1]; "
                       "storage.estimate().then(e => { self.counted = e.usage; }, () => {}); "
                       "return [location.origin, typeof self.counted === 'number' ? self.counted "
                       ": %2]; })()")
            .arg(kUntold)
            .arg(kNotYet),
        QWebEngineScript::ApplicationWorld,
        [question = QPointer<Question>(m_question.get()),
         answer = std::move(answer)](const QVariant &result) {
            if (!question)
                return;
            question->answered = true;
            const QVariantList said = result.toList();
            if (said.size() == 2)
                answer(said.at(0).toString(), said.at(1).toLongLong());
        });
}

void StorageUsage::reset()
{
    m_question.reset();
}

} // namespace webengine
