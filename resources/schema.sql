-- The competition database. Every table has an ID counter; the column names
-- are the ones the program and the exchange files use, spellings included
-- (OfficalMeeting, Pooltype, TimimgType).
--
-- Kinds of values: INTEGER 32-bit numbers and time values (1/10000 s),
-- DOUBLE numbers, TEXT texts and codes, BOOLEAN yes/no stored as 1 or 0,
-- DATE 'YYYY-MM-DD', TIME 'HH:MM:SS', DATETIME 'YYYY-MM-DD HH:MM:SS'.

PRAGMA user_version = 2;

CREATE TABLE Meet (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  Name TEXT,
  EntryDate DATE,
  City TEXT,
  State TEXT,
  Nation TEXT,
  Organizer TEXT,
  Promoter TEXT,
  TimingName TEXT,
  Number TEXT,
  Altitude INTEGER,
  Deadline DATE,
  MaxEntries INTEGER,
  AgeDateType TEXT,
  AgeDateValue DATE,
  PointTableName TEXT,
  PointTableVersion TEXT,
  ContactName TEXT,
  ContactStreet TEXT,
  ContactStreet2 TEXT,
  ContactZip TEXT,
  ContactCity TEXT,
  ContactState TEXT,
  ContactCountry TEXT,
  ContactPhone TEXT,
  ContactMobile TEXT,
  ContactFax TEXT,
  ContactEmail TEXT,
  ContactInternet TEXT
);

CREATE TABLE Sessions (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  MeetID INTEGER,
  SessionNumber INTEGER,
  SessionName TEXT,
  Date DATE,
  DayTime TIME,
  Course TEXT,
  PoolName TEXT,
  Pooltype TEXT,
  LanesMin INTEGER,
  LanesMax INTEGER,
  WaterTemp DOUBLE,
  MaxDepth DOUBLE,
  MinDepth DOUBLE,
  OfficalMeeting TIME,
  TeamleaderMeeting TIME,
  WarmUpFrom TIME,
  WarmUpUntil TIME
);
CREATE INDEX SessionsMeetID ON Sessions (MeetID);

CREATE TABLE Event (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  SessionID INTEGER,
  EventNr INTEGER,
  "Order" INTEGER,
  DayTime TIME,
  Distance DOUBLE,
  RelayCount INTEGER DEFAULT 1,
  Stroke TEXT,
  Technique TEXT,
  Gender TEXT,
  Round TEXT,
  TimimgType TEXT,
  SwimStyleName TEXT,
  Run INTEGER DEFAULT 1,
  MaxEntries INTEGER,
  CurrencyCode TEXT,
  CurrencyType TEXT,
  CurrencyValue DOUBLE,
  Len_EventID INTEGER,
  LEN_SwimstyleID INTEGER
);
CREATE INDEX EventSessionID ON Event (SessionID);

CREATE TABLE Heat (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  EventID INTEGER,
  HeatNumber INTEGER,
  "Order" INTEGER,
  DayTime TIME,
  Name TEXT,
  Final TEXT,
  Finished BOOLEAN NOT NULL DEFAULT 0,
  LEN_HeatID INTEGER
);
CREATE INDEX HeatEventID ON Heat (EventID);

CREATE TABLE Lanes (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  HeatID INTEGER,
  LaneNr INTEGER,
  Enabled BOOLEAN NOT NULL DEFAULT 0,
  CompetitorID INTEGER,
  RelayTeamID INTEGER,
  Status TEXT,
  EntryTime INTEGER
);
CREATE INDEX LanesHeatID ON Lanes (HeatID);

CREATE TABLE Times (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  LaneID INTEGER,
  RelayNr INTEGER,
  DayTime INTEGER,
  Channel TEXT,
  Side TEXT,
  Invers TEXT,
  Status TEXT
);
CREATE INDEX TimesLaneID ON Times (LaneID);

CREATE TABLE Competitors (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  FirstName TEXT,
  NamePrefix TEXT,
  MiddleName TEXT,
  LastName TEXT,
  Birthday DATE,
  Gender TEXT,
  Nation TEXT,
  Club TEXT,
  License TEXT,
  PassportNr TEXT,
  Trainer TEXT,
  HandicapID TEXT,
  LENEX_ID INTEGER,
  Lenex_swrid TEXT
);

CREATE TABLE RelayTeam (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  TeamName TEXT,
  TeamNumber INTEGER,
  Gender TEXT,
  AgeMin INTEGER DEFAULT -1,
  AgeMax INTEGER DEFAULT -1,
  AgeTotalMin INTEGER DEFAULT -1,
  AgeTotalMax INTEGER DEFAULT -1
);

CREATE TABLE RelaySet (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  RelayID INTEGER,
  CompID INTEGER,
  RelayPosition INTEGER
);
CREATE INDEX RelaySetRelayID ON RelaySet (RelayID);

CREATE TABLE AgeGroup (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  EventID INTEGER,
  AgeGroupName TEXT,
  AgeMin INTEGER DEFAULT -1,
  AgeMax INTEGER DEFAULT -1,
  Gender TEXT,
  Calculate TEXT,
  Type TEXT,
  Lenex_ID INTEGER
);
CREATE INDEX AgeGroupEventID ON AgeGroup (EventID);

-- The record lists. The program creates this table with the same statement
-- when a database lacks it.
CREATE TABLE Records (ID INTEGER PRIMARY KEY AUTOINCREMENT, AgeMin INTEGER, AgeMax INTEGER, Course VARCHAR(255), Gender VARCHAR(1), RecordListName VARCHAR(255), RecordListNation VARCHAR(3), RecordListType VARCHAR(255), Tarvelon INTEGER NOT NULL, Distance INTEGER NOT NULL, RelayCount INTEGER NOT NULL, Stroke VARCHAR(25), MeetCity VARCHAR(255), MeetDate DATETIME, MeetName VARCHAR(255), MeetNation VARCHAR(255), AthleteBirthdate DATETIME, AthleteFirstName VARCHAR(255), AthleteLastname VARCHAR(255), AthleteGender VARCHAR(1), AthleteNation VARCHAR(3), ClubCode VARCHAR(255), ClubNation VARCHAR(3), ClubName VARCHAR(255));

-- Lookup tables, filled from the code lists beside this file.
CREATE TABLE Nation (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  Nation TEXT,
  FullName TEXT
);

CREATE TABLE Country (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  Abb TEXT,
  Name TEXT
);

CREATE TABLE CurrencyCodes (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  Abb TEXT,
  Name TEXT
);
