#include "block_pool.h"

namespace sorimal {

// A window of 0 becomes 1, or submit would wait on the front of an empty order_.
BlockPool::BlockPool(unsigned workers, size_t window, const std::function<Work()>& makeWork)
    : window_(window ? window : 1) {
  threads_.reserve(workers);
  try {
    for (unsigned i = 0; i < workers; ++i)
      threads_.emplace_back([this, work = makeWork()] { run(work); });
  } catch (...) {
    // A throwing constructor skips the destructor, and destroying a joinable thread terminates the
    // program.
    stopAll();
    throw;
  }
}

BlockPool::~BlockPool() { stopAll(); }

void BlockPool::stopAll() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : threads_)
    if (t.joinable()) t.join();
  threads_.clear();
}

void BlockPool::run(const Work& work) {
  for (;;) {
    std::shared_ptr<Slot> slot;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stop_ || !todo_.empty(); });
      if (stop_) return;
      slot = std::move(todo_.front());
      todo_.pop_front();
    }
    // The work records its own failures in the block; anything else that
    // escapes it is kept there too.
    try {
      work(*slot->block);
    } catch (...) {
      slot->block->error = std::current_exception();
    }
    {
      std::lock_guard lock(mutex_);
      slot->done = true;
    }
    finished_.notify_all();
  }
}

void BlockPool::handOldest(const Done& done) {
  std::shared_ptr<Slot> slot;
  {
    std::unique_lock lock(mutex_);
    finished_.wait(lock, [&] { return order_.front()->done; });
    slot = std::move(order_.front());
    order_.pop_front();
  }
  // Runs unlocked, so workers carry on meanwhile; if done throws, the block is already off order_.
  done(*slot->block);
}

void BlockPool::submit(std::unique_ptr<LineBlock> block, const Done& done) {
  while (order_.size() >= window_) handOldest(done);
  auto slot = std::make_shared<Slot>();
  slot->block = std::move(block);
  {
    std::lock_guard lock(mutex_);
    order_.push_back(slot);
    todo_.push_back(std::move(slot));
  }
  wake_.notify_one();
}

void BlockPool::drain(const Done& done) {
  while (!order_.empty()) handOldest(done);
}

}  // namespace sorimal
