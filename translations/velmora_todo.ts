<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1">
<context>
    <name>CommandLine</name>
    <message>
        <location filename="../host/command_line.cpp" line="+44"/>
        <source>%1 needs a value.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>--add needs the text of a task.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Unknown option: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Usage: velmora_todo [OPTION]...
To-do lists grouped by urgency, synced between devices.

  --server URL   talk to the server at URL in this run only (https, or plain
                 http on this computer); the chosen server stays as it is
  --add TEXT     add a task named TEXT to the current list of the running app,
                 starting it when it does not run yet
  --help         show this help and exit
  --version      show the version and exit
</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <location filename="../core/router/router_view.cpp" line="+10"/>
        <source>Nothing here: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../todo/features/transfer/export_dialog.cpp" line="+35"/>
        <source>1 task</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../todo/features/task_list/list_commands.cpp" line="+119"/>
        <location filename="../todo/features/transfer/export_dialog.cpp" line="+0"/>
        <source> tasks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../todo/features/find_replace/find_replace_preview.cpp" line="+33"/>
        <source>(removed)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../todo/features/transfer/import_dialog.cpp" line="+198"/>
        <source> imported.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source> skipped: already in the list, deleted, without a name, or not readable.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+6"/>
        <source> shortened to fit the length limits.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+20"/>
        <source>Import complete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+4"/>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../todo/features/task_list/list_commands.cpp" line="-25"/>
        <source>1 task imported</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source> tasks imported</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+23"/>
        <source>Changed 1 task</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Changed </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+91"/>
        <source>Find and replace</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Import</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Export</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../todo/features/task_editor/task_dialogs.cpp" line="+37"/>
        <location line="+3"/>
        <source>Move to</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+30"/>
        <location line="+3"/>
        <source>Delete this task?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Discard this task?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Discard your changes?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Keep editing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Discard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../todo/features/transfer/task_files.cpp" line="+19"/>
        <source>That file is not text.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+4"/>
        <source>No file dialog is available.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+31"/>
        <source>The file is larger than %1 MB.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+22"/>
        <source>JSON files (*.json)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Save tasks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../todo/features/task_list/undo_offer.cpp" line="+35"/>
        <source>Undo</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ReminderTimePicker</name>
    <message>
        <location filename="../todo/features/reminders/settings/reminder_time_picker.cpp" line="+39"/>
        <location line="+5"/>
        <location line="+9"/>
        <source>Reminder time</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ServerCheck</name>
    <message>
        <location filename="../core/api/server_probe.cpp" line="+59"/>
        <source>Could not reach the server. Check the address and your connection.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The server&apos;s certificate could not be verified.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>No Velmora server answers at this address. Check it, including its path (such as /api).</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SyncActivity</name>
    <message>
        <location filename="../todo/features/offline/sync_activity.cpp" line="+19"/>
        <source>Synced just now</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Synced %1 min ago</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Synced at %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+7"/>
        <source>On this device only</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Syncing…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Offline: changes stay on this device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Sync failed: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+4"/>
        <source>1 change waiting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 changes waiting</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SyncNotice</name>
    <message>
        <location filename="../todo/features/offline/sync_notice.cpp" line="+37"/>
        <source>…and %1 more.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../todo/features/offline/sync_puller.cpp" line="+186"/>
        <source>%1 was also checked off on another device, so its next occurrence is back though you deleted it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+7"/>
        <source>%1 was also changed on another device, so some of your changes to it were not saved.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../todo/features/offline/sync_pusher.cpp" line="+78"/>
        <source>Could not save your settings: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../todo/features/offline/sync_pusher_lists.cpp" line="+132"/>
        <source>%1 was changed on another device, so your rename to %2 was not saved.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Could not rename the list to %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Could not create the list %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../todo/features/offline/sync_pusher_tasks.cpp" line="+227"/>
        <source>%1 no longer exists, so your change to it was not saved.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+18"/>
        <source>Could not save %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../todo/features/offline/todo_sync.cpp" line="+116"/>
        <source>You no longer have the list %1, so your unsent changes to it were not saved.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+4"/>
        <source>You no longer have the list, so your unsent changes to it were not saved.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../todo/features/offline/todo_sync.h" line="+60"/>
        <source>Could not save on this device. Recent changes may be lost if the app closes.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Sync failed: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TaskDetails</name>
    <message>
        <location filename="../todo/features/task_editor/task_details.cpp" line="+29"/>
        <source>Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Move</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+29"/>
        <source>Completed %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+56"/>
        <source>Due %1 (%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Notes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+6"/>
        <source>History</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+37"/>
        <source>Task details</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TaskEdits</name>
    <message>
        <location filename="../todo/features/undo/task_edits.cpp" line="+29"/>
        <source>add task</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>check-off</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>uncheck</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>move</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>reorder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>import</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>find and replace</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UndoStep</name>
    <message>
        <location filename="../todo/features/undo/undo_step.cpp" line="+21"/>
        <source>Could not undo: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Could not redo: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+7"/>
        <source> was deleted on another device.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source> was changed on another device.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+71"/>
        <source>the server did not answer.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velmora::AboutDialog</name>
    <message>
        <location filename="../todo/features/shell/about_dialog.cpp" line="+21"/>
        <source>About </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+31"/>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Version </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The version could not be read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Loading…</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velmora::AccountScreen</name>
    <message>
        <location filename="../auth/screens/account_screen.cpp" line="+72"/>
        <location line="+1"/>
        <source>Back</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+107"/>
        <source>No keychain found: you will need to sign in again after restarting.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velmora::ApiException</name>
    <message>
        <location filename="../core/api/api_exception.cpp" line="+45"/>
        <source>Request failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Request failed (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Could not reach the server. Check your connection.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Sign in to do that.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Some changes have not reached the server yet. Try again once they have.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velmora::CalendarDays</name>
    <message>
        <location filename="../todo/features/model_base/calendar_days.cpp" line="+211"/>
        <source>%1 days ago</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+4"/>
        <source>today</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>tomorrow</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>in %1 days</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velmora::ChipGroup</name>
    <message>
        <location filename="../core/widgets/chip_group.cpp" line="+72"/>
        <source>Jan</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Feb</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Mar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Apr</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+0"/>
        <source>May</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Jun</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Jul</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Aug</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Sep</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Oct</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Nov</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Dec</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Last</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Sun</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Mon</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Tue</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Wed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Thu</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Fri</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Sat</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velmora::DatePicker</name>
    <message>
        <location filename="../core/widgets/date_picker.cpp" line="+17"/>
        <source>Select date</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velmora::EditorDueSection</name>
    <message>
        <location filename="../todo/features/task_editor/editor_due_section.cpp" line="+35"/>
        <location line="+1"/>
        <source>Remove due date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Counts as &quot;Now&quot; this many days before</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Unavailable until close to the date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Available this many days before</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+20"/>
        <source>Today</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Tomorrow</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Next week</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+41"/>
        <source>Set a due date</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velmora::EditorQuickAdd</name>
    <message>
        <location filename="../todo/features/task_editor/editor_quick_add.cpp" line="+149"/>
        <source>Due: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Repeats: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+17"/>
        <location line="+1"/>
        <source>Remove</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velmora::EditorRepeatSection</name>
    <message>
        <location filename="../todo/features/task_editor/editor_repeat_section.cpp" line="+20"/>
        <source>Repeats</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Next due this many days later</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>When it is completed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The previous due date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Counted from</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Only on certain days</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Months</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Days of the month</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Days of the week</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velmora::EditorSeriesSection</name>
    <message>
        <location filename="../todo/features/task_editor/editor_series_section.cpp" line="+18"/>
        <source>Tasks to do after this one. Each appears when the one before is completed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+29"/>
        <source>Then %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velmora::EditorTaskSection</name>
    <message>
        <location filename="../todo/features/task_editor/editor_task_section.cpp" line="+15"/>
        <source>Write task here</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Notes</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velmora::ExportDialog</name>
    <message>
        <location filename="../todo/features/transfer/export_dialog.cpp" line="+26"/>
        <source>Export</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source> in this list.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Tasks completed more than </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source> days ago may be missing. To include them, keep more completed tasks in Settings.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Save file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+22"/>
        <source>Could not copy: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+0"/>
        <source>The clipboard did not take the text.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Copied </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+22"/>
        <source>Could not save the file: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Copying still works.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Exported </source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velmora::FilterPanel</name>
    <message>
        <location filename="../todo/features/task_list/filter_panel.cpp" line="+48"/>
        <source>Show everything</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+15"/>
        <location line="+1"/>
        <source>Search</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Show tagged</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Hide tagged</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velmora::FilterSheet</name>
    <message>
        <location filename="../todo/features/task_list/filter_sheet.cpp" line="+17"/>
        <location line="+1"/>
        <source>Search and tags</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+9"/>
        <location line="+1"/>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velmora::FindReplaceDialog</name>
    <message>
        <location filename="../todo/features/find_replace/find_replace_dialog.cpp" line="+74"/>
        <location line="+6"/>
        <location line="+131"/>
        <location line="+1"/>
        <source>Find and replace</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="-122"/>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Back</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <location line="+189"/>
        <location line="+1"/>
        <source>Preview</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="-187"/>
        <source>Replace</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+45"/>
        <source>Find</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Replace with</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Case sensitive</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Include completed tasks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Regular expression</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+22"/>
        <source>Select all</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Changes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+47"/>
        <location line="+25"/>
        <source>Not a regular expression: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="-10"/>
        <source>Checking %1 of %2 tasks…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+31"/>
        <source>No matches found.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>1 task will change.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source> tasks will change.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velmora::GuestBanner</name>
    <message>
        <location filename="../core/widgets/banners.cpp" line="+59"/>
        <source>Sign in</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velmora::GuestWarning</name>
    <message>
        <location filename="../auth/screens/guest_warning.cpp" line="+27"/>
        <source>When you skip creating an account</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Your data will live only on this device. It will not be backed up to the cloud.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>You won&apos;t be able to sync your lists between devices.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>You won&apos;t be able to share your lists with other people.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Continue</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Create an account</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Log in with an existing account</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velmora::ImportDialog</name>
    <message>
        <location filename="../todo/features/transfer/import_dialog.cpp" line="-185"/>
        <location line="+51"/>
        <source>Import</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="-48"/>
        <source>Adds tasks exported from Velmora to this list. Tasks already in it are skipped.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+6"/>
        <location line="+1"/>
        <source>Paste data to import here</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+23"/>
        <location line="+1"/>
        <source>Remove the file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Choose a file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+49"/>
        <source>That file is not text.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Could not open a file: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Pasting still works.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velmora::LinkedText</name>
    <message>
        <location filename="../core/widgets/linked_text.cpp" line="+403"/>
        <source>Open link</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Copy link address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Select all</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velmora::ListShareDialog</name>
    <message>
        <location filename="../todo/features/lists_screen/share_dialog.cpp" line="+52"/>
        <source>Share &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+18"/>
        <source>People you add can view and edit this list. An address with no account gets one, without a password. Whoever signs up with that address first gets the list, so only share with people you know.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>People on this list can view and edit it. Only the owner can change who has access.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Try again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+23"/>
        <source>Done</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+14"/>
        <source>This list is shared with the most people it can be (%1). Remove someone to add more.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+7"/>
        <location line="+4"/>
        <source>Email address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Share</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+182"/>
        <source>Owner</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Can edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+10"/>
        <location line="+1"/>
        <source>Remove access</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../todo/features/lists_screen/share_dialog.h" line="+40"/>
        <source>The server did not answer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The server sent an answer that could not be read.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velmora::ListTile</name>
    <message>
        <location filename="../todo/features/lists_screen/list_tile.cpp" line="+20"/>
        <source>%1 to do</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>shared with you</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+27"/>
        <location line="+1"/>
        <source>List actions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+44"/>
        <source>Share</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+0"/>
        <source>People</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Rename</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velmora::ListsScreen</name>
    <message>
        <location filename="../todo/features/lists_screen/lists_screen.cpp" line="+69"/>
        <location line="+8"/>
        <location filename="../todo/features/lists_screen/lists_screen_actions.cpp" line="+88"/>
        <source>New list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="-1"/>
        <source>New list (Ctrl+N)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../todo/features/lists_screen/lists_screen.h" line="+39"/>
        <source>You can have at most 100 lists. Delete one to make room.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>This is your default todo list, which can&apos;t be deleted.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Sharing needs a connection. Try again once you are online.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../todo/features/lists_screen/lists_screen_actions.cpp" line="-18"/>
        <source>Sign in to add lists</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Lists you create are kept on the server, so you need an account to make more than one.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Not now</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Sign in</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Create</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+17"/>
        <source>Rename list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Home</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+17"/>
        <source>Delete &quot;%1&quot;?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Its tasks are deleted too, for everyone it is shared with. This cannot be undone.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Could not delete the list: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Could not delete the list: the server did not answer.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velmora::LoadingBody</name>
    <message>
        <location filename="../todo/features/shell/loading_body.cpp" line="+30"/>
        <source>Try again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+22"/>
        <source>Could not load your lists: </source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velmora::LoginScreen</name>
    <message>
        <location filename="../auth/screens/login_screen.cpp" line="+17"/>
        <location line="+28"/>
        <source>Sign in</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="-25"/>
        <source>You were signed out. Sign in again to keep your lists in sync.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Email</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Enter your email</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Enter your password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Create an account</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Continue without an account</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velmora::MainMenu</name>
    <message>
        <location filename="../todo/features/shell/main_menu.cpp" line="+45"/>
        <location line="+1"/>
        <source>Menu</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Refresh</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Sign in</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Log out</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Sign out everywhere</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>About</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../todo/features/shell/main_menu.h" line="+47"/>
        <source>Changes that have not synced stay on this device and sync when you sign in again.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velmora::NameDialog</name>
    <message>
        <location filename="../core/widgets/name_dialog.cpp" line="+30"/>
        <location line="+5"/>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velmora::OfflineBanner</name>
    <message>
        <location filename="../core/widgets/banners.cpp" line="-20"/>
        <source>You&apos;re offline. Changes will sync when you reconnect.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>You&apos;re offline. %1 %2 will sync when you reconnect.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>change</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+0"/>
        <source>changes</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velmora::RecogniseDatesSetting</name>
    <message>
        <location filename="../todo/features/shell/recognise_dates_setting.cpp" line="+29"/>
        <source>Recognise dates in task names</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Words such as &quot;tomorrow&quot; or &quot;every monday&quot; in a new task set its due date and repeat</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velmora::RegisterScreen</name>
    <message>
        <location filename="../auth/screens/register_screen.cpp" line="+16"/>
        <location line="+27"/>
        <source>Create account</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="-25"/>
        <source>Email</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Enter a valid email</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Password (min 8 characters)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Use at least 8 characters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Confirm password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Passwords do not match</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+7"/>
        <source>I already have an account</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Continue without an account</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velmora::ReminderPlanner</name>
    <message>
        <location filename="../todo/features/reminders/reminder_planner.cpp" line="+50"/>
        <source>  and %1 more</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+19"/>
        <source>Velmora: %1 %2 to do</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>task</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>tasks</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velmora::ReminderSettings</name>
    <message>
        <location filename="../todo/features/reminders/settings/reminder_settings.cpp" line="+68"/>
        <source>Daily reminder on this device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+20"/>
        <location line="+3"/>
        <source>Reminder time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+38"/>
        <source>A notification listing your overdue and current tasks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>A notification listing your overdue and current tasks, while the app is open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../todo/features/reminders/settings/reminder_settings.h" line="+29"/>
        <source>Notifications are blocked. Allow them for Velmora Todo in your device or browser settings.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Could not turn on notifications: </source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velmora::ServerField</name>
    <message>
        <location filename="../auth/screens/server_field.cpp" line="+33"/>
        <source>Use another server</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Server address</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velmora::SettingsDialog</name>
    <message>
        <location filename="../todo/features/shell/settings_dialog.cpp" line="+27"/>
        <source>Light</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Dark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Auto</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+9"/>
        <location line="+5"/>
        <source>Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Colors</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+21"/>
        <source>Done</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velmora::Spinner</name>
    <message>
        <location filename="../core/widgets/spinner.cpp" line="+10"/>
        <source>Loading</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velmora::StartupErrorPage</name>
    <message>
        <location filename="../todo/startup_error_page.cpp" line="+33"/>
        <source>%1 cannot open its data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Your lists are kept in a file on this device, and it could not be opened. Nothing you change now could be saved, so the app does not start.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Close other copies of the app, check that the disk has room, then start it again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Quit</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velmora::SyncBanners</name>
    <message>
        <location filename="../todo/features/shell/sync_banners.cpp" line="+34"/>
        <location line="+1"/>
        <source>Dismiss</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velmora::SyncStatusButton</name>
    <message>
        <location filename="../todo/features/shell/sync_status_button.cpp" line="+67"/>
        <source>Sync status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+32"/>
        <source>Your lists are kept on this device only.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Signed in as %1 on %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velmora::TaskEditor</name>
    <message>
        <location filename="../todo/features/task_editor/task_editor.cpp" line="+52"/>
        <location line="+33"/>
        <source>Create task</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="-33"/>
        <location line="+33"/>
        <source>Edit task</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="-7"/>
        <location line="+1"/>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+35"/>
        <source>Task</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Due</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Repeat</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Series</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+18"/>
        <source>Save and add another</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+116"/>
        <source>If completed today, next due </source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velmora::TaskListScreen</name>
    <message>
        <location filename="../todo/features/task_list/task_list_screen.cpp" line="+102"/>
        <source>Add task</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+46"/>
        <location line="+82"/>
        <source>Your lists</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="-74"/>
        <source>Search and tags</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+25"/>
        <source>Some tasks are hidden by the filter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <location filename="../todo/features/task_list/task_list_screen_actions.cpp" line="+195"/>
        <source>Show all</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+42"/>
        <source>This list is no longer available.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+122"/>
        <source>No tasks yet. Press N or choose Add task.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>No tasks yet.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../todo/features/task_list/task_list_screen_actions.cpp" line="-125"/>
        <source>Checked off “%1”</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+124"/>
        <source>Added “%1”, hidden by the filter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+70"/>
        <source>That task was deleted on another device.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+47"/>
        <source>the server did not answer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Moved to “%1”</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Deleted “%1”</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="-9"/>
        <source>Could not move the task: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../todo/features/task_list/task_list_screen_filter.cpp" line="+74"/>
        <source>Some tasks are hidden</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velmora::TaskRowDelegate</name>
    <message>
        <location filename="../todo/features/task_list/task_row_delegate.cpp" line="+220"/>
        <source>Notes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Repeats</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Drag to reorder</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velmora::TaskRowsModel</name>
    <message>
        <location filename="../todo/features/task_list/task_list_accessible.cpp" line="+337"/>
        <location filename="../todo/features/task_list/task_rows_model.cpp" line="+187"/>
        <source>Notes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <location filename="../todo/features/task_list/task_rows_model.cpp" line="+3"/>
        <source>Repeats</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <location filename="../todo/features/task_list/task_rows_model.cpp" line="+3"/>
        <source>Drag to reorder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../todo/features/task_list/task_rows_model.cpp" line="-181"/>
        <source>Completed %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Due %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Collapse</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Expand</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Mark not done: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Mark done: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Add a task to %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+119"/>
        <source>%1, %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velmora::TodoSettings</name>
    <message>
        <location filename="../todo/features/shell/todo_settings.cpp" line="+58"/>
        <source>1 day</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>1 year</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>2 years</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>5 years</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Everything</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source> days</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+16"/>
        <location line="+3"/>
        <source>Date format</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+11"/>
        <location line="+3"/>
        <source>Completed tasks to keep</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The list shows completed tasks for up to a year. Older ones show in the history of repeating tasks.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Automatic</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velmora::TodoSync</name>
    <message>
        <location filename="../todo/features/offline/todo_sync.h" line="-2"/>
        <source>Sync failed: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The server did not answer.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velmora::TypedDateField</name>
    <message>
        <location filename="../todo/features/task_editor/typed_date_field.cpp" line="+37"/>
        <source>Type a date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Type a date as %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+33"/>
        <source>Write the date as %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velmora::UndoActions</name>
    <message>
        <location filename="../todo/features/task_list/undo_actions.cpp" line="+72"/>
        <source>Undo %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Undo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Redo %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Redo</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
