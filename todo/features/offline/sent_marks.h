// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <memory>
#include <unordered_map>

#include "todo/features/offline/task_record.h"

namespace velmora {

/// The requests of one push, each marked as sent under its own number. Marks go to the store
/// before a request leaves, so that after a crash the next run asks the server what it took. A
/// push of many new tasks marks the requests it can foresee together, saving one write each;
/// a request then goes without a write of its own when it is exactly one marked ahead, none of
/// its tasks changed since.
class SentMarks {
public:
    using RecordPtr = std::shared_ptr<TaskRecord>;

    /// Marks `batch` as sent under a new number.
    void mark(const QList<RecordPtr>& batch);
    /// Whether `batch` is exactly the records of one mark, each unchanged since it was marked.
    bool covers(const QList<RecordPtr>& batch) const;
    /// `batch` is on its way: its marks are no longer only ahead of it.
    void sending(const QList<RecordPtr>& batch);
    /// Takes back the marks of requests that never left: no answer is missing for them.
    void clearUnsent();

private:
    struct Mark {
        quint64 batch = 0;
        quint64 revision = 0;
    };

    std::unordered_map<RecordPtr, Mark> _ahead;
    std::unordered_map<quint64, qsizetype> _sizes;
    quint64 _lastBatch = 0;
};

}  // namespace velmora
