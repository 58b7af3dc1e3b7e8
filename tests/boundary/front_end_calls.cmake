# Fails when a front end's source calls one of Form1's handlers itself instead
# of sending the event through the session layer's FlightEvents.
#   cmake -DDIRS="<dir>;<dir>..." -P front_end_calls.cmake
# Checked: a window event or click handler called on anything
# (`x.Form_Paint(`, `x->ButOk_Click(`), and a click or an aid switch called on
# the game's Form1 as the front ends name it (`form_.Click(`, `Form().SetVectors(`).
set(id "[A-Za-z0-9_]")
set(handler "(\\.|->)(Form_[A-Z]${id}*|${id}+_Click)\\(")
set(on_form "(form_?|Form\\(\\))(\\.|->)(Click|SetVectors|SetTrueAngles|SetLogShown)\\(")
set(found "")
foreach(dir IN LISTS DIRS)
  file(GLOB_RECURSE sources ${dir}/*.cpp ${dir}/*.h)
  foreach(source IN LISTS sources)
    file(STRINGS ${source} lines)
    foreach(line IN LISTS lines)
      if(line MATCHES "^ *//")
        continue()
      endif()
      if(line MATCHES "${handler}" OR line MATCHES "${on_form}")
        string(APPEND found "${source}: ${line}\n")
      endif()
    endforeach()
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "A front end calls Form1's handlers directly:\n${found}")
endif()
