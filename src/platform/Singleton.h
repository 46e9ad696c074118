#pragma once
// The one-live-copy rule of managers: the first copy becomes the instance; a later copy removes
// itself — its whole object, unless it shares the object with the instance.
#include "platform/Engine.h"

/// True when `self` became (or already is) the instance; false when it removed itself.
template <class T>
bool ClaimSingleton(Ref<T>& instance, T* self) {
    if (instance && instance.get() != self) {
        if (instance->gameObject() == self->gameObject())
            Destroy(self);
        else
            Destroy(self->gameObject());
        return false;
    }
    instance = self;
    return true;
}
