#pragma once
// The list manager's search goes through the find-dialog openers.
#include "listgrid/Aperturas.h"
