#pragma once
// What the page says to a screen reader: a line after each second of the
// flight (and at once at a crash or the finish), and a text that says what the
// picture shows. Both are the game's own numbers in words; nothing here
// changes the flight or the drawing, and none of it depends on the aids.

#include <string>

#include "taldrift/form1.h"

namespace taldrift {

// Changes whenever the flight, its second or its status changes: the page
// speaks a new line only then (a turn within a second is not a new line).
double SpokenMoment(const Form1& form);

// "Time 12 s, speed 34.5 m/s, heading 90 degrees, fuel 180, beams cleared 3
// of 7." while flying; the crash and the finish with their result. Empty on
// the title and before start-up.
std::string Announcement(const Form1& form);

// Whether the announcement is the flight's end (to be spoken at once).
bool AnnouncesEnd(const Form1& form);

// The picture in words: the course, the ship's place and the nearest beam
// still to clear, in metres to the right or left and up or down.
std::string PictureDescription(const Form1& form);

}  // namespace taldrift
