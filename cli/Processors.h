#pragma once

// The processors this process may run on (as taskset or a job's affinity allows), at least 1:
// what "-j 0" takes.
unsigned UsableProcessors();
