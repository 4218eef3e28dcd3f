// The ids of the map's drawing choices and selection commands, and what
// each drawing choice draws: a shape of the edit control (codes up to 100)
// or a draw tool of the view (codes above 100).
#pragma once

#include <utility>
#include <vector>

namespace mapcommands::drawshapes {

enum DrawShapeCommandId : unsigned {
    ID_SHAPE_TEXT_FRAME = 34235,
    ID_SHAPE_NOTE = 33583,
    ID_SHAPE_RICH_TEXT = 33576,
    ID_SHAPE_ROUND_RECT = 33573,
    ID_SHAPE_CLOUD = 33574,
    // The view's draw tools: free hand (with the edit control's shape 8),
    // polyline and curve.
    ID_TOOL_FREEHAND = 34406,
    ID_TOOL_POLYLINE = 33830,
    ID_TOOL_CURVE = 33831,
    // The selection: every object, the others instead, or all objects of
    // the types selected.
    ID_SELECT_ALL = 32891,
    ID_SELECT_INVERT = 32890,
    ID_SELECT_SAME_TYPE = 33135,
};

// The draw tool of the define-path commands.
constexpr int kDefinePathTool = 101;

// The shape commands in the drawing button's bar order, with the shape code
// each chooses.
const std::vector<std::pair<unsigned, int>>& ShapeCommands();
// The shape code of a shape command, 0 for any other id.
int ShapeOfCommand(unsigned id);
// The tool commands in bar order, with the view's tool each chooses.
const std::vector<std::pair<unsigned, int>>& ToolCommands();
// The shape or tool code a command of the drawing button's bar chooses.
int CodeOfCommand(unsigned id);
// The icon resource the drawing button shows for a shape or tool code.
unsigned IconOfDrawCode(int code);

} // namespace mapcommands::drawshapes
