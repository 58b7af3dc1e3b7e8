#pragma once
// The one JSON text the page reads at its start to build its controls: the
// design rows, the table of controls beyond them (kUiTable), the bits of
// taldrift_control_flags and the layout of taldrift_aid_numbers, every part by
// name:
//
//   {"design":[{"name","kind","parent","left","top","width","height",
//               "font":{"family","points","bold"},"id"},...],
//    "flags":{"visible","enabled","default","coloured"},
//    "place":{"left","top","width","height"},  (taldrift_control_place's fields)
//    "colour":{"fore","back"},                 (taldrift_control_colour's)
//    "changed":{"count","first","perRect"},    (taldrift_take_dirty's list;
//                                               each rectangle's parts as "place")
//    "buttonPadding","enterKey" (the code taldrift_key is told for Enter),
//    "wrapped":[the labels whose caption runs over several lines,...],
//    "aids":{"top","height","fontOf",
//            "switches":[{"name","caption","tooltip","key","left","width",
//                         "which","field"},...]},
//    "spoken":{control name: what a screen reader says,...},
//    "log":{"metresPerUnit","columns":[{"name","unit","heading","decimals",
//                                       "word"},...],
//           "buttons":[{"name","caption","spoken","description"},...]},
//    "aidNumbers":{"page","readout","segmentCount","header","perSegment",
//                  "segment":{"from","to","colour","faint"},
//                  "perLabel","label":{"x","y","alignX","alignY","colour"},
//                  "perLegend","legend":{"colour","faint"}}}
//
// A design row's kind is "Label", "Button", "TextBox", "Frame" or "Picture";
// its parent is the name of the panel that holds it, null on the window; its
// id is the ControlId taldrift_click takes, null for a control that is no
// button. A switch's which is what taldrift_set_aid takes, its field the name
// taldrift_aids gives its state.

#include <string>

namespace taldrift {

std::string UiTableJson();

}  // namespace taldrift
