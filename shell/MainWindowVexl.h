#pragma once

#include <memory>

class TForm1;
class TVexlBoards;

// The network text boards' driver, reading the window's lane panels and event row.
std::unique_ptr<TVexlBoards> MakeVexlBoards(TForm1& form);
