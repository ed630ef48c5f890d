#pragma once

#include <optional>

namespace kestro {

// The kinds of report the window shows, each rendered under options of its own.
enum class DisplayArea {
    Statistics,          // the statistics of the expression or of the comparison
    Table,               // a table: the Profile and Tables tabs, the versus tables
    ProfileDiagram,      // the Profile tab's right-hand field: the diagram, or a comparison's legend
    ProfileDiagramView,  // its full view, at the diagram height of the preferences
    Diagram,             // the Diagrams tab's fields
    DiagramView,         // their full views, at the diagram height of the preferences
    Legend,              // the legends of the versus tabs
    Log,                 // a report written to the log
    FirstRoll,           // the first roll written into a new log entry
    LaterRoll,           // a later roll of the same log entry
    Roll,                // the roll display
};

// What two reports shown side by side share: the weight the longest bar of both tables
// is drawn against, or the line count of both diagrams.
struct SharedScale {
    std::optional<float> barWeight;
    std::optional<int> diagramHeight;
};

// The height of reports no field limits: the full views, the log and the rolls.
inline constexpr int kUnboundedHeight = 1000;

}  // namespace kestro
