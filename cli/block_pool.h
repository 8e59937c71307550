// Blocks of input lines converted on worker threads and handed back in the
// order they were read, with a bounded number of blocks in flight: the
// command line's --jobs.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace sorimal {

struct LineBlock {
  // The lines, each followed by '\n' (a line never holds one).
  std::string text;
  std::vector<size_t> ends;  // where each line ends in text
  long firstLine = 1;        // the number of the first line in its input
  int input = 0;             // which input it came from

  // Filled by the worker: the rows of the lines before failedAt, and what
  // stopped it there (failedAt == lines() when nothing did).
  std::string rows;
  size_t failedAt = 0;
  bool badUtf8 = false;
  std::exception_ptr error;

  size_t lines() const { return ends.size(); }
  std::string_view line(size_t i) const {
    const size_t from = i ? ends[i - 1] + 1 : 0;
    return std::string_view(text).substr(from, ends[i] - from);
  }
  void add(std::string_view line) {
    text.append(line);
    ends.push_back(text.size());
    text.push_back('\n');
  }
};

class BlockPool {
 public:
  // Converts a block; made once on each worker thread, so that it may keep
  // its own buffers.
  using Work = std::function<void(LineBlock&)>;
  using Done = std::function<void(LineBlock&)>;

  // workers threads, each calling makeWork() once; at most window blocks are
  // queued or converted at a time.
  BlockPool(unsigned workers, size_t window, const std::function<Work()>& makeWork);
  // Stops the workers once each has finished its block; blocks not handed
  // back are dropped.
  ~BlockPool();
  BlockPool(const BlockPool&) = delete;
  BlockPool& operator=(const BlockPool&) = delete;

  // Queues a block. While the window is full, the oldest block is waited for
  // and handed to done first.
  void submit(std::unique_ptr<LineBlock> block, const Done& done);
  // Waits for every queued block and hands each to done, in order.
  void drain(const Done& done);

 private:
  struct Slot {
    std::unique_ptr<LineBlock> block;
    bool done = false;
  };
  void handOldest(const Done& done);
  void stopAll();
  void run(const Work& work);

  std::mutex mutex_;
  std::condition_variable wake_;      // a block to take, or stop
  std::condition_variable finished_;  // a block is done
  std::deque<std::shared_ptr<Slot>> order_;  // every block in flight, oldest first
  std::deque<std::shared_ptr<Slot>> todo_;   // those no worker has taken yet
  size_t window_;
  bool stop_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace sorimal
