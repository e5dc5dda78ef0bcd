#pragma once

#include <string>
#include <vector>

#include "form_fields.h"

namespace wayloom {

// A step whose lines would delete or overwrite files the user did not name,
// or delete earlier results with nothing to put in their place, does not
// run; these throw StepRefused with the reason. They look at the folders on
// disk, with the program's folder the current one.

// Step 1: a found-tracks folder is needed, since without one the tracks
// would be deleted from, or copied over prefixed files in, the raw-tracks
// folder; that folder is not the one cleared, and not the program's folder,
// whose trimmer the clean-up at closing would delete. The step copies its
// run file and the trimmer into the raw-tracks folder, writes its batch file
// there and deletes all three at closing: unless `filledFolders` (the
// folders this window put them in) holds it, the folder must hold none of
// them, since one there is another's (another copy of the program lives
// there) and would be replaced and then deleted.
void CheckGleanerFields(const FormFields& fields, const std::vector<std::string>& filledFolders);

// Step 3: the joined track, which the run file deletes first, is one file,
// and not a folder on disk; the folder of the tracks to join holds a track
// other than it, so that something takes its place.
void CheckSpliceworkFields(const FormFields& fields);

// Step 6: the track to split is there, since the step deletes the pieces of
// the run before; a piece folder is needed, since "del *.plt" would run in
// the program's folder; it is none of the folders of whole tracks (raw,
// found, to join), whose tracks may bear names a piece could have; the
// delete line takes pieces of an earlier run only: neither the track to
// split nor any other .plt file on disk that it matches, as the command
// interpreter matches, case-blind.
void CheckPiecemillFields(const FormFields& fields);

// Step 6 makes a piece folder that is not there yet, as steps 1 and 3 make
// the folders they write into: the splitter makes none.
void MakePieceFolder(const FormFields& fields);

}  // namespace wayloom
