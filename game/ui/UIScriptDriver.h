#pragma once
// Runs a script of player steps on a world stepped at a fixed delta, one step a line, and prints what
// it is asked to. Lines:
//   tap PATH            a touch down and up over the centre of the object at PATH ("UI/Panels/Store/Back")
//   back                the back key, down for one frame
//   frames N            N frames
//   seconds S           S seconds of frames
//   open PANEL          asks the screen manager to open a panel
//   popup ID [TEXT]     asks the popup manager for a popup, with TEXT as its body
//                       (@Name: the table's text Name, in the current language)
//   panels              prints the shown panels, the shown popup and the queued ones
//   saved NAME          prints a saved value
//   # ...               a comment; blank lines are skipped
// Every step is echoed as "> line" before its output; a step that cannot be done prints why and the
// script goes on.

#include <iosfwd>
#include <string>
#include <string_view>

#include "engine/core/World.h"

class UIScriptDriver final {
public:
    UIScriptDriver(engine::World& world, std::ostream& out, float deltaSeconds = 1.0f / 60.0f)
        : _world(world), _out(out), _delta(deltaSeconds) {}

    // Runs every line of the stream; returns the number of steps that failed.
    int Run(std::istream& script);
    // Runs one line; false when it failed.
    bool RunLine(std::string_view line);

    // "panels: A, B" and "popup: X (queued: Y, Z)", as the panels step prints them.
    static std::string DescribePanels();
    static std::string DescribePopups();

private:
    void Frames(int count);
    bool Tap(const std::string& path);

    engine::World& _world;
    std::ostream& _out;
    float _delta;
};
