// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <optional>

#include "todo/features/tasks/task.h"

namespace velmora {

/// What one task of a batch whose answer never came says about whether the server took the
/// batch. The server takes a request whole or not at all, so one task can settle it for all.
enum class SentEvidence {
    /// Nothing to tell.
    None,
    /// The server's version is the sent copy.
    Taken,
    /// The server's version looks built on the sent copy.
    LikelyTaken,
    /// The server's version looks built on something else: the base, or another device's task
    /// that happens to have the same id.
    LikelyNotTaken,
    /// The server's version still is the base, or its key was not written since the batch left.
    NotTaken,
};

/// The evidence of one task: `base` and `sent` as its record holds them; `server` the server's
/// version now, or none when it shows none; `untouchedWhenAbsent`: a missing `server` means the
/// key was not written since the batch left (an answer with changes only), rather than that the
/// task is gone, outside the history or never taken (a full answer). `late`: copies sent in
/// earlier requests that were never answered and may have reached the server since.
SentEvidence sentEvidence(const std::optional<Task>& base, const Task& sent,
                          const std::optional<Task>& server, bool untouchedWhenAbsent,
                          const QList<Task>& late = {});

/// One task of a batch whose answer never came, as `sentEvidence` takes it.
struct SentTask {
    std::optional<Task> base;
    Task sent;
    std::optional<Task> server;
    QList<Task> late;
};

/// `sentEvidence` of every task of one batch, in order, with what the batch tells besides:
/// - A version under a stamp that one of the batch's bases carries was written before the batch
///   left: that key was not written by the batch (`NotTaken`). Stamps are compared for equality
///   only.
/// - A new task under an id a base links to, which is not the linked task, took an id the server
///   held; the server refuses such a batch (`NotTaken`).
/// - A server may stamp every task of one request alike (the reference server does): a copy
///   identical to the sent one tells nothing (`None`) when another task of the batch shows a
///   version the batch did not send under the same stamp, since one request wrote both: another
///   device's same change.
QList<SentEvidence> batchEvidence(const QList<SentTask>& batch, bool untouchedWhenAbsent);

/// Whether the batch was taken, from the evidence of its tasks: certain evidence first, then the
/// likely kind; without any, taken, since an answer is lost far more often after the server than
/// a task id is made twice.
bool batchTaken(const QList<SentEvidence>& evidence);

}  // namespace velmora
