// SPDX-License-Identifier: GPL-3.0-or-later
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoroTask>
#include <QEventLoop>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include "bench/support/finish_task.h"
#include "core/router/router.h"
#include "core/storage/sqlite_key_value_store.h"
#include "core/theme/app_style_sheet.h"
#include "core/theme/app_theme.h"
#include "todo/features/model_base/calendar_days.h"
#include "todo/features/offline/prefs_cache_store.h"
#include "todo/features/offline/todo_sync.h"
#include "todo/features/offline/todo_sync_providers.h"
#include "todo/features/task_list/task_list_screen.h"
#include "todo/features/task_list/task_list_view.h"
#include "todo/features/task_list/task_rows_model.h"
#include "todo/features/tasks/find_replace.h"
#include "todo/features/undo/task_edits.h"
#include "todo/features/undo/task_undo_provider.h"

namespace velmora {
namespace {

const char* const kWords[] = {"buy", "call", "fix", "plan", "read", "write", "clean", "book"};
const char* const kTags[] = {"#home", "#work", "#errands", "#home/garden", "#family", "#q1"};
const QString kList = QStringLiteral("local");

// A third due within ±60 days (some hidden until close), a fifth completed within 400 days, a
// tenth repeating with notes, tags in every name, stored priorities on some undated ones.
SharedSequence<Task> generatedTasks(int count, const QDateTime& now) {
    QRandomGenerator random(11);
    SharedSequence<Task> tasks;
    const qint64 nowMillis = now.toMSecsSinceEpoch();
    for (int i = 0; i < count; ++i) {
        const QString name = QStringLiteral("%1 %2 %3 item %4")
                                 .arg(QLatin1String(kWords[random.bounded(8)]),
                                      QLatin1String(kWords[random.bounded(8)]),
                                      QLatin1String(kTags[random.bounded(6)]))
                                 .arg(i);
        Task task(
            1'600'000'000'000 + i, kList, name, 1'600'000'000'000 + i, std::nullopt,
            random.bounded(3) == 0 ? std::optional<double>(random.bounded(8.0)) : std::nullopt);
        if (i % 3 == 0) {
            task = task.withDue(addDays(now, random.bounded(-60, 61)));
            if (i % 9 == 0) {
                task = task.withAvailableDays(5);
            }
        }
        if (i % 5 == 0) {
            task = task.withCompleted(nowMillis - random.bounded(qint64(400) * 86'400'000));
        }
        if (i % 10 == 0) {
            RepeatRule rule;
            rule.days = 7;
            rule.weekdays = QList<qint64>{1, 3, 5};
            task = task.withRepeat(rule).withNotes(QStringLiteral("every week #routine"));
        }
        tasks.append(task);
    }
    return tasks;
}

// The screen over a guest engine holding `count` tasks in one list, shown in a window of
// `width` by 800.
class Screen {
public:
    Screen(int count, int width) {
        const auto store = std::make_shared<PrefsCacheStore>(
            SqliteKeyValueStore::open(_folder.filePath(QStringLiteral("preferences.sqlite"))));
        const QDateTime now = QDateTime::currentDateTime();
        finish(store->write(
            QString::fromLatin1(TodoSync::guestUser),
            CacheSnapshot({TodoList(kList, QStringLiteral("Todo"), QStringLiteral("owner"), 1)},
                          generatedTasks(count, now), {}, {}, kList)));
        sync = std::make_shared<TodoSync>(nullptr, store, std::chrono::seconds(20),
                                          QString::fromLatin1(TodoSync::guestUser));
        finish(sync->start());
        _container = std::make_unique<ProviderContainer>(
            std::vector<ProviderOverride>{todoSyncProvider.overrideWithValue(sync)});
        ProviderContainer* c = _container.get();
        const auto build = [c](const RouteMatch& match, Router& router, QWidget* parent) {
            return new TaskListScreen(*c, router, match, parent);
        };
        _router = std::make_unique<Router>(QList<Route>{{QStringLiteral("/"), build}},
                                           [](const Location&) { return std::nullopt; });
        screen = new TaskListScreen(*_container, *_router,
                                    *_router->match(Location(QStringLiteral("/"))));
        screen->resize(width, 800);
        screen->show();
        static_cast<void>(QTest::qWaitForWindowExposed(screen));
        paint();
    }

    ~Screen() {
        delete screen;
        sync->dispose();
        finish(sync->whenSaved());
    }

    /// Lays the rows out and paints the visible ones now, as the next frame would.
    void paint() {
        screen->view()->doItemsLayout();
        screen->view()->viewport()->repaint();
    }

    /// Lets the background snapshot writes catch up, outside the measured time.
    void drain() {
        finish(sync->whenSaved());
        QCoreApplication::processEvents();
    }

    std::shared_ptr<TaskUndoStack> undoStack() const {
        return _container->read(taskUndoStackProvider);
    }

    std::shared_ptr<TodoSync> sync;
    TaskListScreen* screen = nullptr;

private:
    QTemporaryDir _folder;
    std::unique_ptr<ProviderContainer> _container;
    std::unique_ptr<Router> _router;
};

void BM_RebuildAndPaint(benchmark::State& state) {
    Screen screen(int(state.range(0)), 600);
    for (auto _ : state) {
        screen.screen->refresh();
        screen.paint();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RebuildAndPaint)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

// One character typed into the wide layout's search field and taken back: each keystroke
// filters, regroups, recounts the tags, writes the location and repaints.
void BM_FilterKeystroke(benchmark::State& state) {
    Screen screen(int(state.range(0)), 1000);
    auto* search = screen.screen->findChild<QLineEdit*>(QStringLiteral("filter-search"));
    QTest::keyClicks(search, QStringLiteral("buy"));
    screen.paint();
    for (auto _ : state) {
        QTest::keyClick(search, Qt::Key_C);
        screen.paint();
        QTest::keyClick(search, Qt::Key_Backspace);
        screen.paint();
    }
    state.SetItemsProcessed(state.iterations() * 2);
    state.SetLabel("per iteration: two keystrokes");
}
BENCHMARK(BM_FilterKeystroke)->Arg(10'000)->Unit(benchmark::kMillisecond);

// A click on a task's check box until the row has been painted again: the engine's share on
// the UI thread (save, notify, snapshot queued) included. Checked off and on in turn.
void BM_CheckOff(benchmark::State& state) {
    Screen screen(int(state.range(0)), 600);
    TaskListView* list = screen.screen->view();
    const TaskRows& rows = screen.screen->rows()->rows();
    qint64 created = 0;
    for (qsizetype row = 0; row < rows.size() && !created; ++row) {
        const Task* task = rows.task(row);
        if (task && !task->completed() && !task->isRecurring()) {
            created = task->created();
        }
    }
    // Completed tasks stay in sight, so the same box can be clicked back.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->partRect(QStringLiteral("group-recentlyCompleted")).center());
    const QString key = QStringLiteral("check-%1").arg(created);
    for (auto _ : state) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->partRect(key).center());
        screen.paint();
        state.PauseTiming();
        screen.drain();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CheckOff)->Arg(10'000)->Unit(benchmark::kMillisecond);

// Undoing a find and replace that changed 1,000 tasks of the list, until the page has been
// painted again: every task taken back field by field, saved, the rows rebuilt. Made again
// between the measured undos.
void BM_UndoFindAndReplace(benchmark::State& state) {
    Screen screen(int(state.range(0)), 600);
    FindReplace request;
    request.find = QStringLiteral("item");
    request.replace = QStringLiteral("entry");
    // Open tasks only: a find and replace leaves completed ones alone unless asked.
    QList<Task> chosen;
    for (const Task& task : screen.sync->tasksFor(kList)) {
        if (!task.isCompleted() && chosen.size() < 1'000) {
            chosen.append(task);
        }
    }
    const QList<Task> changed = findAndReplace(chosen, request).tasks;
    const std::shared_ptr<TaskUndoStack> stack = screen.undoStack();
    TaskEdits(*screen.sync, stack.get()).replace(changed);
    screen.paint();
    screen.drain();
    for (auto _ : state) {
        finish(stack->undo());
        screen.paint();
        state.PauseTiming();
        if (screen.sync->task(kList, chosen.first().created())->name() != chosen.first().name()) {
            state.SkipWithError("the undo did not take the names back");
            break;
        }
        screen.drain();
        finish(stack->redo());
        screen.paint();
        screen.drain();
        state.ResumeTiming();
    }
    state.counters["changed"] = double(changed.size());
}
BENCHMARK(BM_UndoFindAndReplace)->Arg(10'000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmora

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    const velmora::AppTheme theme = velmora::buildAppTheme();
    QApplication::setPalette(theme.palette());
    app.setStyleSheet(velmora::appStyleSheet(theme));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
