# What the Windows build of the tests leaves out: tests of the POSIX forms of the
# platform pieces (the Windows forms have tests of their own, *_windows_test.cpp),
# and tests that need what only POSIX systems have. Each list names GoogleTest
# tests (wildcards allowed) of one test program.

# Whole test files: those of tests/e2e start the built program as a child process
# and drive it in a pseudo-terminal or under tmux, or send it POSIX signals
# (tests/wine runs dcw2dmf.exe that way from this machine's build instead); a tile
# that shrinks under its mapping (nothing is mapped on Windows); a small memory
# file system mounted for a full disk.
file(GLOB DCW_WINDOWS_LEFT_OUT_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/e2e/*.cpp)
list(APPEND DCW_WINDOWS_LEFT_OUT_FILES
     ${CMAKE_SOURCE_DIR}/tests/source_map/shrinking_file_test.cpp
     ${CMAKE_SOURCE_DIR}/tests/target_map/shrinking_source_map_test.cpp
     ${CMAKE_SOURCE_DIR}/tests/robustness/small_disk_test.cpp)
# The terminal front end driven through a pseudo-terminal (kitty and sixel
# pictures as a terminal gets them, keys typed ahead): Windows has no
# pseudo-terminals of that kind (tests/wine drives dcw2dmf.exe in a tmux pane instead).
list(APPEND DCW_WINDOWS_LEFT_OUT_FILES
     ${CMAKE_SOURCE_DIR}/tests/ui/terminal/kitty_terminal_test.cpp
     ${CMAKE_SOURCE_DIR}/tests/ui/terminal/sixel_terminal_test.cpp
     ${CMAKE_SOURCE_DIR}/tests/ui/terminal/typed_ahead_test.cpp)
# The batch run as a child process (fork, exec, timeout) or in a tmux pane, and
# sent SIGINT: tests/wine runs dcw2dmf.exe convert from this machine's build.
list(APPEND DCW_WINDOWS_LEFT_OUT_FILES
     ${CMAKE_SOURCE_DIR}/tests/batch/batch_program_test.cpp
     ${CMAKE_SOURCE_DIR}/tests/batch/batch_terminal_test.cpp)

# test_platform: the POSIX drive and separator rule; symbolic links and named
# pipes.
set(DCW_WINDOWS_LEFT_OUT_platform
    HostPath.DriveLetterDroppedAndBackslashesBecomeSlashes
    MapFilePath.FolderConvertedFileNameKeptAsListed
    MapFilePath.NamePrefixIsNotPartOfThePath
    ListMapFolder.MapFilesAndFoldersInNameOrder
    ListMapFolder.LastPartOfTheFolderTextIsANamePrefix)

# test_source_map: the Windows build reads through the read-ahead buffer only;
# symbolic links, named pipes and /dev/null, and a path through a file, which is
# a path not found on Windows (File not found).
set(DCW_WINDOWS_LEFT_OUT_source_map
    MappedAndBuffered/ReadAt.AnyOffsetsAcrossTheWindowAgreeWithTheFile/0
    OpenSourceMap.MissingFileIsFileNotFoundAndNeverCreated
    OpenSourceMap.WhatIsNotARegularFileIsPathFileAccessError)

# test_robustness: /dev/full; a named pipe in place of a tile; a read-only file,
# which Wine run by root (as in CI) writes all the same, as root may on this
# machine; and the smallest radius near
# the equator, whose row letters go past "z" to "|", a character that no Windows
# file name may hold: that target map file cannot be created there, and the run
# ends with "Path/File access error".
set(DCW_WINDOWS_LEFT_OUT_robustness
    FileFaults.NamesThatCannotBeCreatedOrWritten
    FileFaults.ReadOnlyTargetMapOfThatName
    PickedFile.TileGoneOrNotARegularFileWhenItIsOpened
    RandomKeys.EveryWaitForAnyKeyTakesOneKey)

# test_batch: the option table holds --overview, which a build without libpng
# (as the Windows build is) refuses; and two refusals whose expected messages
# join a folder and a file name with "/", where Windows joins them with "\"; a
# folder made read-only, which on Windows still takes new files.
set(DCW_WINDOWS_LEFT_OUT_batch
    BatchChecks.AnOutputFolderThatRefusesNewFilesIsNamedFirst
    BatchOptions.GoodOptionsInEveryForm
    BatchRefusals.TilesWhoseStemsClashAreRefusedBeforeAnythingIsWritten
    BatchRefusals.AMissingOrUnreadableOperandIsNamedBeforeAnythingIsWritten)
