// Virtual-reality platform query; no such platform is supported.
#pragma once

bool IsGearVRApplication();
