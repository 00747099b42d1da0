// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/offline/sent_marks.h"

namespace velmora {

// Tracks sent copies stored in records ahead of their request. `mark` numbers a batch and notes
// each record's revision, and `covers` tells whether a batch still matches its marks. `sending`
// then drops the marks but keeps the copies, while `clearUnsent` takes back both.
void SentMarks::mark(const QList<RecordPtr>& batch) {
    ++_lastBatch;
    for (const RecordPtr& record : batch) {
        record->setSent(record->current(), _lastBatch);
        _ahead[record] = {_lastBatch, record->revision()};
    }
    _sizes[_lastBatch] = batch.size();
}

bool SentMarks::covers(const QList<RecordPtr>& batch) const {
    if (batch.isEmpty()) {
        return false;
    }
    const auto first = _ahead.find(batch.first());
    // Comparing sizes rejects a part of a marked batch, which the loop alone would accept.
    if (first == _ahead.end() || _sizes.at(first->second.batch) != batch.size()) {
        return false;
    }
    const quint64 number = first->second.batch;
    for (const RecordPtr& record : batch) {
        const auto found = _ahead.find(record);
        if (found == _ahead.end() || found->second.batch != number ||
            found->second.revision != record->revision() || record->sentBatch() != number) {
            return false;
        }
    }
    return true;
}

void SentMarks::sending(const QList<RecordPtr>& batch) {
    for (const RecordPtr& record : batch) {
        _ahead.erase(record);
    }
}

void SentMarks::clearUnsent() {
    for (const auto& [record, mark] : _ahead) {
        // A record whose sent copy now carries another batch number keeps it.
        if (record->sent() && record->sentBatch() == mark.batch) {
            record->setSent(std::nullopt);
        }
    }
    _ahead.clear();
}

}  // namespace velmora
