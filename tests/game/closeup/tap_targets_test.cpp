#include "closeup_fixture.h"
