// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QSharedData>
#include <QString>
#include <optional>

#include "core/base/json.h"
#include "core/base/json_reader.h"
#include "todo/features/tasks/repeat_rule.h"

namespace velmora {

/// The immutable task record. Optional values live in the open field map `fields`, whose
/// unknown entries travel on untouched; every change makes a new task. A task is one pointer to
/// shared data, so the lists of thousands of tasks that grouping and filtering build copy cheaply.
class Task {
public:
    /// `fields` is copied into a new insertion-ordered map; anything but an object gives an
    /// empty one.
    Task(qint64 created, QString listId, QString name,
         std::optional<qint64> modified = std::nullopt,
         std::optional<qint64> completed = std::nullopt,
         std::optional<double> storedPriority = std::nullopt, Json fields = Json::object(),
         bool deleted = false);

    const QString& listId() const { return *_d->listId; }
    /// Creation time in milliseconds since the epoch; also the task's id within its list.
    qint64 created() const { return _d->created; }
    /// The server's stamp of this version; none for a task the server never stored.
    std::optional<qint64> modified() const { return _optional(_d->hasModified, _d->modified); }
    /// Check-off time in milliseconds since the epoch; none while open.
    std::optional<qint64> completed() const { return _optional(_d->hasCompleted, _d->completed); }
    /// Priority placed by hand, for a task without a due date.
    std::optional<double> storedPriority() const {
        return _optional(_d->hasStoredPriority, _d->storedPriority);
    }
    const QString& name() const { return _d->name; }
    /// The open field map: "due", "nowDays", "availabledays", "notes", "repeat", "next",
    /// "prev" and any other entry. Always an object.
    const Json& fields() const { return _d->fields->json; }
    bool deleted() const { return _d->deleted; }
    /// The field map of a task that is going away, moved out when no other copy shares it.
    Json takeFields() &&;

    bool isCompleted() const { return _d->hasCompleted; }

    /// Milliseconds of local noon of the due day; none when there is no due date.
    std::optional<qint64> due() const { return _optional(_d->hasDue, _d->due); }
    /// Length of the "now" window in days, 1 to 1000.
    int nowDays() const { return _d->nowDays; }
    /// Days before the due date from which the task is shown, 0 to 1000; none for no limit.
    std::optional<int> availableDays() const {
        return _optional(_d->hasAvailableDays, _d->availableDays);
    }
    /// Read from the field map on each call, so that the text is not held twice.
    std::optional<QString> notes() const;
    bool hasNotes() const { return _d->hasNotes; }
    std::optional<qint64> next() const { return _link("next"); }
    std::optional<qint64> prev() const { return _link("prev"); }
    RepeatRule repeat() const;
    /// Whether the rule has an interval or a series.
    bool isRecurring() const;

    /// The sort value at a moment: lower is more urgent; its integer part selects the group.
    double priorityAt(const QDateTime& now) const;
    /// `priorityAt` for a local day given as a Julian day number (`localDayOf(now)`).
    double priorityOnDay(qint64 today) const;
    /// `priorityOnDay` of a day from which the due day is `daysToDue` calendar days away; the
    /// distance is not read for a task without a due date.
    double priorityInDays(qint64 daysToDue) const;

    // Each change has a const& form, which copies the field map once, and a && form for chains
    // (task.withName(a).withNotes(b)), which changes a map that nobody else holds in place.
    Task withName(const QString& name) const&;
    Task withName(const QString& name) &&;
    Task withNotes(const std::optional<QString>& notes) const&;
    Task withNotes(const std::optional<QString>& notes) &&;
    /// Stores local noon of the moment's day; none (or an invalid moment) removes the due date.
    Task withDue(const std::optional<QDateTime>& date) const&;
    Task withDue(const std::optional<QDateTime>& date) &&;
    Task withNowDays(const Json& value) const&;
    Task withNowDays(const Json& value) &&;
    Task withAvailableDays(const Json& value) const&;
    Task withAvailableDays(const Json& value) &&;
    Task withRepeat(const RepeatRule& rule) const&;
    Task withRepeat(const RepeatRule& rule) &&;
    Task withSeries(const std::optional<QStringList>& series) const&;
    Task withSeries(const std::optional<QStringList>& series) &&;
    /// Removes the interval from the repeat rule.
    Task withRepeatDays() const&;
    Task withRepeatDays() &&;
    Task withNext(std::optional<qint64> id) const&;
    Task withNext(std::optional<qint64> id) &&;
    Task withPrev(std::optional<qint64> id) const&;
    Task withPrev(std::optional<qint64> id) &&;
    Task withCompleted(std::optional<qint64> time) const&;
    Task withCompleted(std::optional<qint64> time) &&;
    Task withDeleted() const&;
    Task withDeleted() &&;
    Task withStoredPriority(std::optional<double> priority) const&;
    Task withStoredPriority(std::optional<double> priority) &&;
    /// A new task with the given id: same list, name, stored priority and fields without "next"
    /// and "prev"; open, not deleted, never stored by the server.
    Task copyAs(qint64 created) const;

    Json toJson() const;
    /// Reads the JSON form; a member of the wrong kind throws TypeError through `reader`, which
    /// names the source and the member.
    static Task fromJson(const Json& json, const JsonReader& reader);

    bool operator==(const Task& other) const;
    /// Whether both are the very same version (one shared record): a cheap check for caches.
    bool isSameVersion(const Task& other) const { return _d == other._d; }

private:
    // A replacement for each member that changes; an outer none keeps the member.
    struct Changes {
        std::optional<std::optional<qint64>> completed = std::nullopt;
        std::optional<bool> deleted = std::nullopt;
        std::optional<Json> fields = std::nullopt;
        std::optional<QString> listId = std::nullopt;
        std::optional<QString> name = std::nullopt;
        std::optional<std::optional<double>> storedPriority = std::nullopt;
    };

    // One field map, shared between versions and copied before a change.
    struct FieldMap : QSharedData {
        Json json;
    };

    // The optional numbers are a value and a flag each, the flags side by side, so that the
    // data of each of 100,000 tasks takes 48 bytes less than with std::optional members. The
    // list id is one shared text per list, held for good: list ids are few, tasks many.
    struct Data : QSharedData {
        bool hasModified = false;
        bool hasCompleted = false;
        bool hasStoredPriority = false;
        bool hasDue = false;
        bool hasAvailableDays = false;
        bool deleted = false;
        bool hasNotes = false;
        int nowDays = 1;
        int availableDays = 0;
        const QString* listId = nullptr;
        qint64 created = 0;
        qint64 modified = 0;
        qint64 completed = 0;
        double storedPriority = 0;
        QString name;
        QExplicitlySharedDataPointer<FieldMap> fields;
        // Read once from the field map, which never changes: the hot path of every redraw.
        qint64 due = 0;
    };

    template <class T>
    static std::optional<T> _optional(bool given, const T& value) {
        return given ? std::optional<T>(value) : std::nullopt;
    }

    Task _copy(Changes changes) &&;
    Task _withField(const char* key, std::optional<Json> value) &&;
    Task _withRepeatEntry(const char* key, std::optional<Json> value) &&;
    static QExplicitlySharedDataPointer<FieldMap> _sharedFieldMap(Json fields);
    static const QString* _internedListId(const QString& listId);
    Data& _mutable();
    Json& _mutableFields();
    std::optional<qint64> _link(const char* key) const;
    void _readFields();

    QExplicitlySharedDataPointer<Data> _d;
};

/// The default priority of a task placed nowhere in particular.
inline constexpr double kDefaultPriority = 1.5;

}  // namespace velmora

Q_DECLARE_TYPEINFO(velmora::Task, Q_RELOCATABLE_TYPE);
