// Lets engine code tell whether it runs under the unit-test runner.
#pragma once

// Always false in the player.
bool IsExecutingUnitTests();
