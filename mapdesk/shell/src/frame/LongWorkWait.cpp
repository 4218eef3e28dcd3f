// The wait of a close for long work: a short timer owned by the frame looks
// again until the work is done, so that nothing runs inside a nested loop and
// nothing runs once the frame is gone.
#include "shell/LongWorkWait.h"

#include "benchbase/WorkspaceUse.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QVariant>

#include <atomic>
#include <memory>

namespace shell {
namespace {

constexpr int kLookAgainMs = 50;
std::atomic<int> g_waiting{0};

// Counts one waiting action for as long as it is kept: when the frame goes
// first, its timer drops the action and the count with it.
struct Waiting {
    QPointer<QObject> context;
    QByteArray mark;
    std::function<void()> action;
    Waiting(QObject* c, QByteArray m, std::function<void()> a)
        : context(c), mark(std::move(m)), action(std::move(a)) {
        ++g_waiting;
    }
    ~Waiting() {
        --g_waiting;
        if (context)
            context->setProperty(mark.constData(), QVariant());
    }
};

void LookAgain(std::shared_ptr<Waiting> waiting) {
    QObject* context = waiting->context.data();
    QTimer::singleShot(kLookAgainMs, context, [waiting = std::move(waiting)]() mutable {
        if (!LongWorkWait::MayRunNow()) {
            LookAgain(std::move(waiting));
            return;
        }
        const std::function<void()> action = std::move(waiting->action);
        waiting.reset();
        action();
    });
}

} // namespace

bool LongWorkWait::Defer(QObject* context, const std::string& what, std::function<void()> action) {
    if (!WorkspaceUse::InUse() || context == nullptr)
        return false;
    const QByteArray mark = QByteArray("mapdesk-waiting-") + QByteArray::fromStdString(what);
    if (context->property(mark.constData()).toBool())
        return true; // the same one waits already
    context->setProperty(mark.constData(), true);
    LookAgain(std::make_shared<Waiting>(context, mark, std::move(action)));
    return true;
}

bool LongWorkWait::AnyWaiting() {
    return g_waiting.load() > 0;
}

bool LongWorkWait::MayRunNow() {
    return !WorkspaceUse::InUse() && QApplication::activeModalWidget() == nullptr;
}

} // namespace shell
