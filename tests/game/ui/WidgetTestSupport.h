#pragma once
// Shared pieces of the widget tests: a log capture and small UI builders.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "tests/support/LogCapture.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace widget_test {

using LogCapture = testing_support::LogCapture;
using uitest::MakeBox;
using uitest::MakeCanvas;
using uitest::MakeImage;

}  // namespace widget_test
