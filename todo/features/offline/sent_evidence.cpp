// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/offline/sent_evidence.h"

#include <QSet>
#include <algorithm>

#include "todo/features/offline/merge_rules.h"

namespace velmora {

namespace {

Json jsonOf(std::optional<qint64> value) {
    return value ? Json(*value) : Json(nullptr);
}

Json jsonOf(std::optional<double> value) {
    return value ? Json(*value) : Json(nullptr);
}

Json fieldOf(const Task& task, const std::string& key) {
    const auto found = task.fields().find(key);
    return found == task.fields().end() ? Json(nullptr) : *found;
}

// The members of a task as values, then its fields under `keys`, in the same places for every
// version, so versions can be compared member by member.
QList<Json> membersOf(const Task& task, const Json& keys) {
    QList<Json> members{Json(toStdString(task.name())), jsonOf(task.storedPriority()),
                        jsonOf(task.completed()), Json(task.deleted())};
    for (const auto& [key, unused] : keys.items()) {
        members.append(fieldOf(task, key));
    }
    return members;
}

Json fieldKeys(std::initializer_list<const Task*> tasks) {
    Json keys = Json::object();
    for (const Task* task : tasks) {
        for (const auto& [key, unused] : task->fields().items()) {
            keys[key] = true;
        }
    }
    return keys;
}

// A task with a base: the members the sent copy changed show which version the server built on.
SentEvidence changedMembers(const Task& base, const Task& sent, const Task& server) {
    const Json keys = fieldKeys({&base, &sent, &server});
    const auto before = membersOf(base, keys);
    const auto mine = membersOf(sent, keys);
    const auto theirs = membersOf(server, keys);
    bool keptMine = false;
    for (qsizetype i = 0; i < before.size(); ++i) {
        if (sameValue(mine[i], before[i])) {
            continue;
        }
        if (sameValue(theirs[i], before[i])) {
            return SentEvidence::LikelyNotTaken;
        }
        keptMine = keptMine || sameValue(theirs[i], mine[i]);
    }
    return keptMine ? SentEvidence::LikelyTaken : SentEvidence::None;
}

// A new task: another device's edit keeps most of it, while another device's own task under
// the same id shares nothing with it but by chance. Only text counts: dates and repeat rules are
// often the same for tasks made at the same moment, most of all for the follow-ups of a check-off.
SentEvidence sharedMembers(const Task& sent, const Task& server) {
    if (!sent.name().isEmpty() && sent.name() == server.name()) {
        return SentEvidence::LikelyTaken;
    }
    for (const auto& [key, value] : sent.fields().items()) {
        const bool text = value.is_string() && !value.get_ref<const std::string&>().empty();
        if (text && sameValue(value, fieldOf(server, key))) {
            return SentEvidence::LikelyTaken;
        }
    }
    return SentEvidence::LikelyNotTaken;
}

// Every two tombstones have the same content to the merge, but a tombstone keeps what its task
// held: another device's task deleted under the same id is told apart by that.
bool sameCopy(const Task& server, const Task& sent) {
    if (!sameContent(server, sent)) {
        return false;
    }
    if (!sent.deleted()) {
        return true;
    }
    const Json keys = fieldKeys({&sent, &server});
    const auto mine = membersOf(sent, keys);
    const auto theirs = membersOf(server, keys);
    for (qsizetype i = 0; i < mine.size(); ++i) {
        if (!sameValue(mine[i], theirs[i])) {
            return false;
        }
    }
    return true;
}

// What the server's version of the task says by its content.
SentEvidence contentEvidence(const std::optional<Task>& base, const Task& sent,
                             const Task& server) {
    if (sameCopy(server, sent)) {
        return SentEvidence::Taken;
    }
    return base ? changedMembers(*base, sent, server) : sharedMembers(sent, server);
}

// The stamps of versions the server had written before the batch left: its tasks' bases.
QSet<qint64> stampsBefore(const QList<SentTask>& batch) {
    QSet<qint64> stamps;
    for (const SentTask& task : batch) {
        if (task.base && task.base->modified()) {
            stamps.insert(*task.base->modified());
        }
    }
    return stamps;
}

// The stamps of versions that differ from what the batch sent: other requests wrote them.
QSet<qint64> otherWrites(const QList<SentTask>& batch) {
    QSet<qint64> stamps;
    for (const SentTask& task : batch) {
        if (task.server && task.server->modified() && !sameCopy(*task.server, task.sent)) {
            stamps.insert(*task.server->modified());
        }
    }
    return stamps;
}

// A new task under an id a base of the batch links to, as its follow-up or as the task it follows,
// when it is not that task: the server held the id when the batch left, and takes no new task
// under an id it holds.
bool takesALinkedId(const SentTask& task, const QList<SentTask>& batch) {
    const Task& made = task.sent;
    if (task.base) {
        return false;
    }
    for (const SentTask& other : batch) {
        if (!other.base || other.base->listId() != made.listId()) {
            continue;
        }
        const Task& linking = *other.base;
        if ((linking.next() == made.created() && made.prev() != linking.created()) ||
            (linking.prev() == made.created() && made.next() != linking.created())) {
            return true;
        }
    }
    return false;
}

bool stampIn(const std::optional<Task>& server, const QSet<qint64>& stamps) {
    return server && server->modified() && stamps.contains(*server->modified());
}

}  // namespace

SentEvidence sentEvidence(const std::optional<Task>& base, const Task& sent,
                          const std::optional<Task>& server, bool untouchedWhenAbsent,
                          const QList<Task>& late) {
    if (!server) {
        // Gone from a full answer: deleted elsewhere, or never taken (a batch that found no
        // connection). Sending it again loses nothing; a deletion elsewhere then shows as a
        // conflict.
        return untouchedWhenAbsent && !base ? SentEvidence::NotTaken : SentEvidence::LikelyNotTaken;
    }
    if (base && server->modified() == base->modified()) {
        return SentEvidence::NotTaken;
    }
    const SentEvidence evidence = contentEvidence(base, sent, *server);
    // An earlier request carrying the same copy may be the one that arrived: a server showing
    // the copy then tells nothing about this batch, whose other tasks decide. One not showing it
    // still tells that neither arrived.
    const auto sameAsSent = [&sent](const Task& copy) { return sameContent(copy, sent); };
    const bool positive = evidence == SentEvidence::Taken || evidence == SentEvidence::LikelyTaken;
    if (positive && std::any_of(late.cbegin(), late.cend(), sameAsSent)) {
        return SentEvidence::None;
    }
    return evidence;
}

QList<SentEvidence> batchEvidence(const QList<SentTask>& batch, bool untouchedWhenAbsent) {
    const QSet<qint64> before = stampsBefore(batch);
    const QSet<qint64> others = otherWrites(batch);
    QList<SentEvidence> evidence;
    for (const SentTask& task : batch) {
        if (stampIn(task.server, before) || takesALinkedId(task, batch)) {
            // Had the batch been taken, the key would carry its new stamp or a later one; a new
            // task under a held id would have been refused with the whole batch.
            evidence.append(SentEvidence::NotTaken);
            continue;
        }
        const SentEvidence own =
            sentEvidence(task.base, task.sent, task.server, untouchedWhenAbsent, task.late);
        const bool foreignCopy = own == SentEvidence::Taken && stampIn(task.server, others);
        evidence.append(foreignCopy ? SentEvidence::None : own);
    }
    return evidence;
}

bool batchTaken(const QList<SentEvidence>& evidence) {
    for (const SentEvidence kind :
         {SentEvidence::NotTaken, SentEvidence::Taken, SentEvidence::LikelyNotTaken}) {
        if (evidence.contains(kind)) {
            return kind == SentEvidence::Taken;
        }
    }
    return true;
}

}  // namespace velmora
