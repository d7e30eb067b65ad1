#pragma once
// The whole reactive library in one include.

#include "engine/core/reactive/CompositeDisposable.h"
#include "engine/core/reactive/Disposable.h"
#include "engine/core/reactive/Observable.h"
#include "engine/core/reactive/ReactiveCollection.h"
#include "engine/core/reactive/ReactiveCommand.h"
#include "engine/core/reactive/ReactiveProperty.h"
#include "engine/core/reactive/SerialDisposable.h"
#include "engine/core/reactive/Subject.h"
#include "engine/core/reactive/Unit.h"
