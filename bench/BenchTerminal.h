// What the micro-benchmarks' terminal lets a benchmark do: type keys, and
// count the bytes that the presents would have sent.
#pragma once

#include <cstddef>
#include <string_view>

namespace gl {

// Bytes that the next input reads take, as a terminal would deliver them.
void QueueBenchInput(std::string_view bytes);
// The bytes of every present so far.
std::size_t BenchBytesSent();

}  // namespace gl
