#pragma once

#include "form_fields.h"

namespace wayloom {

// A step whose lines would delete or overwrite files the user did not name
// does not run; these throw StepRefused with the reason. They look at the
// folders on disk, with the program's folder the current one.

// Step 1: a found-tracks folder is needed, since without one the tracks
// would be deleted from, or copied over prefixed files in, the raw-tracks
// folder; that folder is not the one cleared, and not the program's folder,
// whose trimmer the clean-up at closing would delete.
void CheckGleanerFields(const FormFields& fields);

// Step 3: the joined track, which the run file deletes first, is one file,
// and not a folder on disk.
void CheckSpliceworkFields(const FormFields& fields);

// Step 6: a piece folder is needed, since "del *.plt" would run in the
// program's folder; the delete line takes pieces of an earlier run only:
// neither the track to split nor any other .plt file on disk that it
// matches, as the command interpreter matches, case-blind.
void CheckPiecemillFields(const FormFields& fields);

}  // namespace wayloom
