// Readers of outside input under large inputs, each timed beside its floor
// in the same run: a 100,000-box drawing loaded beside the JSON parse of its
// text alone; a 16,000-line script ending in 70 nested `if`s, the last without a block, read beside
// the same script whole; a 20 MB procedure offered beside a small one.
// Prints each time, the ratio and its target.
#include "activex/FlowDrawing.h"
#include "taskcore/PythonHelper.h"
#include "taskcore/QVPESSingle.h"
#include "taskcore/QVPyPGlobalSet.h"
#include "taskcore/ScriptSignatureReader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

namespace {

// Work passed to BestMs runs this many times, and the count is also printed in the heading.
constexpr int kRounds = 3;

// Returns the shortest of kRounds timings, since other load on the machine can only lengthen one.
// The huge starting value makes the first round always replace it. Whatever `work` stores through
// its captures is left from the last round, not from the fastest.
double BestMs(const std::function<void()>& work) {
    double best = 1e300;
    for (int i = 0; i < kRounds; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        best = std::min(
            best,
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

bool Row(const char* what, double ours, double floor, double target) {
    // The floor is raised to at least 0.001 ms, so a timing of zero can't divide by zero. A ratio
    // equal to the target counts as met: 30 ms over 10 ms against 3.0 passes.
    const double ratio = ours / std::max(floor, 1e-3);
    const bool met = ratio <= target;
    std::printf("  %-44s %10.2f %10.2f %7.2fx %7.1fx %8s\n", what, ours, floor, ratio, target,
                met ? "met" : "MISSED");
    return met;
}

std::string Drawing(int boxes) {
    activex::FlowDrawing drawing;
    int previous = drawing.AddBox(QRect(0, 0, 120, 36));
    for (int i = 1; i < boxes; ++i) {
        // Rows of 300 boxes, 150 apart across and 60 down, so boxes of 120 by 36 never overlap.
        // Box 301 lands at (150, 60). Each box gets an arrow from the one before, so 100,000 boxes
        // carry 99,999 arrows.
        const int next = drawing.AddBox(QRect((i % 300) * 150, (i / 300) * 60, 120, 36));
        drawing.AddArrow(previous, next);
        previous = next;
    }
    return drawing.Save();
}

std::string Script(bool brokenTail) {
    std::string script = "import os\ndef QVMain(dev:CDevice, n:int=5):\n    '''head'''\n";
    for (int i = 0; i < 16000; ++i)
        script += "    n = n + 1\n";
    // The first `if` is indented 4 spaces, level with the body, and the 70th 280. Each is the
    // block of the one above it, so only the last lacks one.
    if (brokenTail)
        for (int i = 1; i <= 70; ++i) // nested, the last one without its block
            script += std::string(4 * i, ' ') + "if n:\n";
    return script;
}

} // namespace

int main() {
    PythonHelper::InitializePython();
    QVPyPGlobalSet::Instance();
    std::printf("readers: bounded readers beside their floor (best of %d, ms)\n\n", kRounds);
    std::printf("  %-44s %10s %10s %8s %8s\n", "input", "reader", "floor", "ratio", "target");
    bool all = true;

    const std::string drawing = Drawing(100000);
    std::size_t loaded = 0;
    const double load = BestMs([&] {
        activex::FlowDrawing d;
        d.Load(drawing);
        loaded = d.Boxes().size();
    });
    const double json = BestMs([&] {
        const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(drawing));
        int sum = 0;
        for (const QJsonValue& v : doc.object().value("boxes").toArray())
            sum += v.toObject().value("key").toInt();
        for (const QJsonValue& v : doc.object().value("arrows").toArray())
            sum += v.toObject().value("key").toInt();
        // Using the sum in a test with a visible effect keeps the compiler from dropping the walk
        // as unused.
        if (sum == 42)
            std::printf(" ");
    });
    // Row stands left of && so that its line is printed even after an earlier miss.
    all = Row("drawing of 100,000 boxes: load / JSON walk", load, json, 3.0) && all;
    std::printf("  %-44s %10.2f ms (%zu boxes; was 15,500 ms)\n", "", load, loaded);

    const std::string broken = Script(true), whole = Script(false);
    bool found = false;
    const double brokenMs = BestMs([&] {
        ScriptSignatureReader r;
        r.Read(broken, "QVMain");
        // Both `dev` and `n` must come out despite the unfinished tail; a fast read that loses
        // them counts as a miss below.
        found = r.GetResult().found && r.GetResult().params.size() == 2;
    });
    const double wholeMs = BestMs([&] {
        ScriptSignatureReader r;
        r.Read(whole, "QVMain");
    });
    all = Row("16,000 lines + 70 nested ifs / script whole", brokenMs, wholeMs, 4.0) && all;
    std::printf("  %-44s %10s (was 6,700 ms and no inputs)\n", "", found ? "inputs read" : "INPUTS LOST");
    all = found && all;

    // Starts from the valid script and grows by comment lines of 81 bytes until it reaches
    // 20,971,520 bytes, so size is what sets it apart from a readable procedure.
    std::string large = whole;
    while (large.size() < (20u << 20))
        large += "# " + std::string(78, 'x') + "\n";
    const std::string small = "def QVMain(n:int=5):\n    return n\n";
    const double refuse = BestMs([&] { QVPESSingle().ParserFromScript(large); });
    const double floor = BestMs([&] { QVPESSingle().ParserFromScript(small); });
    all = Row("20 MB procedure refused / small one read", refuse, floor, 2.0) && all;

    std::printf("\n  every reader within its target: %s\n", all ? "met" : "MISSED");
    QVPyPGlobalSet::Destroy();
    // The exit code is 0 even when a target is missed; the verdict is only in the printed text.
    return 0;
}
