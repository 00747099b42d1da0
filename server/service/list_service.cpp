// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/service/list_service.h"

#include "server/api_error.h"
#include "server/crypto/secrets.h"
#include "server/rules/list_rules.h"
#include "server/rules/text_rules.h"
#include "server/service/account_service.h"

namespace velmora::server {

// Creates, renames, deletes and shares lists, with the checks and the writes of each change in one
// transaction. Membership decides everything: reading needs a member row, while renaming,
// deleting, sharing and revoking go through requireOwner. Each change takes a new version from the
// store and stamps it on the rows it touches, which lets a sync from an older cursor pick it up.
// Rename and remove also compare the version the client last saw; share and revoke don't.
ListAccess requireAccess(StoreTxn& txn, const std::string& listId, const std::string& userId,
                         const char* notFoundCode) {
    auto access = txn.access(listId, userId);
    if (!access) {
        throw ApiError(404, notFoundCode,
                       "This list doesn't exist or isn't shared with you any more.");
    }
    return *access;
}

// The access check comes first, so a stranger gets 404 and only someone who already has the list
// gets 403 and thereby learns that it exists.
ListAccess requireOwner(StoreTxn& txn, const std::string& listId, const std::string& userId) {
    auto access = requireAccess(txn, listId, userId);
    if (!isOwner(access.role)) {
        throw ApiError(403, "forbidden", "Only the owner of this list can do that.");
    }
    return access;
}

ListAccess ListService::create(const std::string& userId, const std::string& name,
                               const std::optional<std::string>& clientId) {
    const auto checkedName = checkListName(name);
    return _store.write([&](StoreTxn& txn) {
        if (clientId) {
            // Looked up before the limit is tested: a client that made its last allowed list and
            // lost the answer can repeat the request and get that list instead of "list_limit".
            // The name sent with the repeat is ignored.
            if (auto made = txn.listByClientId(userId, *clientId)) {
                return requireAccess(txn, made->id, userId);
            }
        }
        if (txn.ownedListCount(userId) >= maxOwnedLists) {
            throw ApiError(403, "list_limit", "You can have at most 100 lists.");
        }
        // One version covers the list and the owner's member row. That row is needed, because
        // access is looked up by membership and not by the list's owner id.
        const auto version = txn.nextVersion();
        TodoList list{newId(), userId, checkedName, version};
        txn.insertList(list, clientId);
        txn.insertMember(list.id, userId, ownerRole, version);
        return ListAccess{list, std::string(ownerRole), version};
    });
}

ListAccess ListService::rename(const std::string& userId, const std::string& listId,
                               const std::string& name, std::int64_t version) {
    const auto checkedName = checkListName(name);
    return _store.write([&](StoreTxn& txn) {
        auto access = requireOwner(txn, listId, userId);
        // Two devices both hold version 7. The first rename stores a higher version; the second
        // still sends 7 and is refused, so it can't overwrite a name it hasn't seen.
        if (access.list.version != version) {
            throw ApiError(409, "version_conflict", "This list was changed on another device.");
        }
        access.list.name = checkedName;
        access.list.version = txn.nextVersion();
        txn.updateList(access.list);
        return access;
    });
}

void ListService::remove(const std::string& userId, const std::string& listId,
                         std::int64_t version) {
    _store.write([&](StoreTxn& txn) {
        const auto access = requireOwner(txn, listId, userId);
        const auto owner = txn.userById(userId);
        // The user record points at this list, so deleting it would leave that id without a list.
        // This is tested before the version, so the owner gets this answer even with an outdated
        // copy.
        if (owner && owner->defaultListId == listId) {
            throw badRequest("todo_default_list",
                             "This is your default todo list, which can't be deleted.");
        }
        if (access.list.version != version) {
            throw ApiError(409, "version_conflict", "This list was changed on another device.");
        }
        const auto deletedAt = txn.nextVersion();
        // The members are read and their losses recorded while the list still exists. The owner
        // has a member row too, so the owner's other devices also learn of the deletion.
        for (const auto& member : txn.members(listId)) {
            txn.recordLoss(member.userId, listId, deletedAt);
        }
        txn.deleteList(listId);
    });
}

ListAccess ListService::get(const std::string& userId, const std::string& listId) {
    return _store.read([&](StoreTxn& txn) { return requireAccess(txn, listId, userId); });
}

std::vector<Member> ListService::members(const std::string& userId, const std::string& listId) {
    return _store.read([&](StoreTxn& txn) {
        // Called only for its exception; any member may see who else has the list.
        requireAccess(txn, listId, userId);
        return txn.members(listId);
    });
}

Member ListService::share(const std::string& userId, const std::string& listId,
                          const std::string& rawEmail) {
    // Normalised in the same way as at sign-up, so the comparison with the members' addresses and
    // the account lookup below both match.
    const auto email = normaliseEmail(rawEmail);
    checkEmail(email);
    return _store.write([&](StoreTxn& txn) {
        auto access = requireOwner(txn, listId, userId);
        const auto members = txn.members(listId);
        // The owner is among the members, so sharing a list with oneself also ends in
        // "already_member".
        for (const auto& member : members) {
            if (member.email == email) {
                throw ApiError(409, "already_member", "This person already has this list.");
            }
        }
        // The members include the owner, who doesn't count towards the limit; hence > and not >=.
        // With a limit of 10, a full list has 11 members.
        if (members.size() > maxSharedPeople) {
            throw ApiError(403, "share_limit", "A list can be shared with at most 10 people.");
        }
        auto user = txn.userByEmail(email);
        if (!user) {
            user = createAccount(txn, email, std::nullopt);
        }
        // The list's version moves along with the new member row, so a rename or deletion based on
        // the list before sharing is refused as a conflict.
        access.list.version = txn.nextVersion();
        txn.updateList(access.list);
        txn.insertMember(listId, user->id, editorRole, access.list.version);
        return Member{user->id, user->email, std::string(editorRole), user->displayName};
    });
}

// Since requireOwner guards this too, a member can't use it to leave a list.
void ListService::revoke(const std::string& userId, const std::string& listId,
                         const std::string& memberId) {
    _store.write([&](StoreTxn& txn) {
        auto access = requireOwner(txn, listId, userId);
        // Without a member row the owner would fail requireOwner, and nobody could manage the list
        // any more.
        if (memberId == access.list.ownerId) {
            throw badRequest("cannot_remove_owner", "The owner can't be removed from a list.");
        }
        // Stops a loss from being recorded for someone who never had the list.
        if (!txn.access(listId, memberId)) {
            throw ApiError(404, "not_found", "This person doesn't have this list.");
        }
        access.list.version = txn.nextVersion();
        txn.updateList(access.list);
        txn.deleteMember(listId, memberId);
        // After the line above, the list no longer turns up among this person's lists. The
        // recorded loss is what tells their next sync to remove it.
        txn.recordLoss(memberId, listId, access.list.version);
    });
}

}  // namespace velmora::server
