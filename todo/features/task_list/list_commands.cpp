#include "todo/features/task_list/list_commands.h"

#include "todo/features/offline/todo_sync.h"

namespace velmora {

QList<MainMenuItem> listCommands(QWidget* screen, TodoSync& sync, const TodoList& list) {
    Q_UNUSED(screen);
    Q_UNUSED(sync);
    QList<MainMenuItem> items;
    if (list.canWrite()) {
        items.append({QStringLiteral("menu-find-replace"), QObject::tr("Find and replace"), {}});
        items.append({QStringLiteral("menu-import"), QObject::tr("Import"), {}});
    }
    items.append({QStringLiteral("menu-export"), QObject::tr("Export"), {}});
    return items;
}

}  // namespace velmora
