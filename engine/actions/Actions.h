// Every action type, for code that builds animations.
#pragma once

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/actions/AppearanceActions.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/TransformActions.h"
