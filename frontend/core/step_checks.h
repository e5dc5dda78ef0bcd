#pragma once

#include "form_fields.h"

namespace wayloom {

// A field left empty, or naming no single file, would make a step's lines
// delete or overwrite files elsewhere: in the raw-tracks folder or the
// program's folder, where the batch runs. Such a step does not run; these
// throw StepRefused with the reason.
void CheckGleanerFields(const FormFields& fields);     // step 1
void CheckSpliceworkFields(const FormFields& fields);  // step 3
void CheckPiecemillFields(const FormFields& fields);   // step 6

}  // namespace wayloom
