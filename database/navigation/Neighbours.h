#pragma once

class TBoardDriver;
class TConsoleLink;
class TCurrentMessages;
class TDisplayOutputs;
class TLevelEditors;
class TRaceControl;
class TRecordsAndClassification;
class TSplashRequests;

// The parts beside the navigation and the heat load, as the main window hands
// them out. The main window owns them and outlives whoever holds this.
struct TNeighbours {
    TConsoleLink& console;
    TRaceControl& race;
    TDisplayOutputs& displays;
    // The board hub: every board, the display library and the classification window.
    TBoardDriver& boards;
    TRecordsAndClassification& results;
    TSplashRequests& splash;
    TLevelEditors& editors;
    TCurrentMessages& messages;
};
