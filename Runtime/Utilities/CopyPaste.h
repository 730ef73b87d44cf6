// The process's text copy buffer.
#pragma once

#include "Runtime/Containers/LudraStr.h"

LudraStr GetCopyBuffer();
void SetCopyBuffer(const LudraStr& text);
