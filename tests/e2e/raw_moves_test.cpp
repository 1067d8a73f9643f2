// What a client selected with XInput on the root window, once the raw moves are taken out of it: every other
// event as it was, and the server sends raw presses still, raw moves no more.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

#include <chrono>
#include <map>
#include <set>
#include <ostream>
#include <string>
#include <vector>

#include "x11/x11_raw_moves.hpp"
#include "x_session.hpp"

namespace korvelin::e2e {
namespace {

using namespace std::chrono_literals;

// The XInput events a client selects on the root window, by device.
using Selection = std::map<int, std::set<int>>;

struct RawMovesCase {
    const char* name;
    Selection before;
    Selection after;
};

const RawMovesCase RawMovesCases[] = {
    // As SDL 2.26 selects when its video starts.
    {"AsSdlSelects",
     {{XIAllMasterDevices, {XI_RawMotion, XI_RawButtonPress, XI_RawButtonRelease}}},
     {{XIAllMasterDevices, {XI_RawButtonPress, XI_RawButtonRelease}}}},
    // Another device's selection, and one beside the raw moves on the same device, stay as they were.
    {"BesideOtherDevices",
     {{XIAllMasterDevices, {XI_RawMotion, XI_RawKeyPress}}, {XIAllDevices, {XI_HierarchyChanged}}},
     {{XIAllMasterDevices, {XI_RawKeyPress}}, {XIAllDevices, {XI_HierarchyChanged}}}},
    // Nothing but the raw moves: the device selects nothing after.
    {"OnlyRawMoves", {{XIAllMasterDevices, {XI_RawMotion}}}, {}},
    // Nothing selected at all: nothing to take out, and no error.
    {"NothingSelected", {}, {}},
};

void Select(Display* display, const Selection& selection) {
    for (const auto& [device, events] : selection) {
        std::vector<unsigned char> mask(XIMaskLen(XI_LASTEVENT), 0);
        for (const int event : events) {
            // XISetMask's own arithmetic, in the byte's type.
            const auto byte = static_cast<std::size_t>(event >> 3);
            mask[byte] = static_cast<unsigned char>(mask[byte] | (1U << (event & 7)));
        }
        XIEventMask eventMask{device, static_cast<int>(mask.size()), mask.data()};
        XISelectEvents(display, DefaultRootWindow(display), &eventMask, 1);
    }
    XSync(display, False);
}

Selection Selected(Display* display) {
    Selection selection;
    int count = 0;
    XIEventMask* masks = XIGetSelectedEvents(display, DefaultRootWindow(display), &count);
    for (int at = 0; at < count; ++at) {
        for (int event = 0; event < masks[at].mask_len * 8; ++event) {
            if (XIMaskIsSet(masks[at].mask, event)) {
                selection[masks[at].deviceid].insert(event);
            }
        }
    }
    if (masks != nullptr) {
        XFree(masks);
    }
    return selection;
}

// The XInput events of each kind that reached `display` so far.
std::map<int, int> XInputEventsArrived(Display* display, int opcode) {
    std::map<int, int> arrived;
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == GenericEvent && event.xcookie.extension == opcode) {
            ++arrived[event.xcookie.evtype];
        }
    }
    return arrived;
}

// GoogleTest names a case by this, rather than by a dump of its bytes.
void PrintTo(const RawMovesCase& selection, std::ostream* out) { *out << selection.name; }

class RawMoves : public ::testing::TestWithParam<RawMovesCase> {};

TEST_P(RawMoves, AreTakenOutOfTheRootWindowsSelectionAndTheRestStays) {
    const RawMovesCase& rawCase = GetParam();
    XServer server;
    // A client of its own: a selection belongs to the client that made it.
    Display* display = XOpenDisplay(server.DisplayName().c_str());
    ASSERT_NE(display, nullptr);
    int opcode = 0;
    int firstEvent = 0;
    int firstError = 0;
    ASSERT_TRUE(XQueryExtension(display, "XInputExtension", &opcode, &firstEvent, &firstError));
    int major = 2;
    int minor = 2;
    ASSERT_EQ(XIQueryVersion(display, &major, &minor), Success);
    Select(display, rawCase.before);
    ASSERT_EQ(Selected(display), rawCase.before);

    StopRawMoves(display);
    EXPECT_EQ(Selected(display), rawCase.after);

    // The server goes by the new selection: a move and a press of the pointer bring no raw move, and a raw press
    // where one is still selected.
    XInputEventsArrived(display, opcode);
    MovePointer(server.Connection(), 40, 40);
    MovePointer(server.Connection(), 80, 60);
    PressButton(server.Connection(), Button1);
    ReleaseButton(server.Connection(), Button1);
    XSync(server.Connection(), False);
    XSync(display, False);
    const std::map<int, int> arrived = XInputEventsArrived(display, opcode);
    EXPECT_EQ(arrived.count(XI_RawMotion), 0U) << arrived.at(XI_RawMotion) << " raw moves arrived";
    const auto after = rawCase.after.find(XIAllMasterDevices);
    const bool pressesSelected = after != rawCase.after.end() && after->second.count(XI_RawButtonPress) != 0;
    EXPECT_EQ(arrived.count(XI_RawButtonPress), pressesSelected ? 1U : 0U);
    XCloseDisplay(display);
}

INSTANTIATE_TEST_SUITE_P(Selections, RawMoves, ::testing::ValuesIn(RawMovesCases),
                         [](const ::testing::TestParamInfo<RawMovesCase>& paramInfo) { return paramInfo.param.name; });

}  // namespace
}  // namespace korvelin::e2e
