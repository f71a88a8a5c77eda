#pragma once

#include "run/PatchServices.h"

// Tells the front end, for as long as it lives, that a request to stop needs nothing cleaned up
// (TPatchServices::WhileAbandonable): the run's work meanwhile may be left unfinished.
class TAbandonable {
public:
    explicit TAbandonable(const TPatchServices& services) : services_(services)
    {
        if (services_.WhileAbandonable)
            services_.WhileAbandonable(true);
    }
    ~TAbandonable()
    {
        if (services_.WhileAbandonable)
            services_.WhileAbandonable(false);
    }
    TAbandonable(const TAbandonable&) = delete;
    TAbandonable& operator=(const TAbandonable&) = delete;

private:
    const TPatchServices& services_;
};
