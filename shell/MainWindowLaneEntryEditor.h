#pragma once

#include <optional>

class TForm1;

// "Edit competitor" of a lane panel: the competitors editor (relay false) or
// the relay-team editor, shown modally on the entry with this id on the
// window's connection. The id shown when the operator pressed OK; nothing on
// Cancel.
std::optional<int> EditLaneEntry(TForm1& form, bool relay, int currentId);
