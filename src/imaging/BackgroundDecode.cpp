#include "imaging/BackgroundDecode.h"

#include <algorithm>
#include <thread>
#include <utility>
#include <vector>

#include "imaging/Jpegvclglue.h"
#include "imaging/ShrinkToFit.h"

struct BackgroundWork::Job {
  std::uint64_t generation = 0;
  Work work;
  std::atomic<bool> cancel = false;
  bool ended = false;  // under the owner's mutex
  std::thread thread;
};

namespace {

// Every BackgroundWork, for DecodePause and EndBackgroundDecodes.
std::vector<BackgroundWork*>& Decoders() {
  static std::vector<BackgroundWork*> decoders;
  return decoders;
}

int pauses = 0;

}  // namespace

BackgroundWork::BackgroundWork(Ready ready, bool pausedByCaptures)
    : ready_(std::move(ready)), pausedByCaptures_(pausedByCaptures) {
  Decoders().push_back(this);
}

BackgroundWork::~BackgroundWork() {
  End();
  std::erase(Decoders(), this);
}

void BackgroundWork::End() {
  Cancel();
  for (const std::unique_ptr<Job>& job : jobs_) job->thread.join();
  jobs_.clear();
}

void BackgroundWork::Start(Work work) {
  JoinEnded();
  auto job = std::make_unique<Job>();
  job->work = work;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const std::unique_ptr<Job>& running : jobs_) running->cancel = true;
    job->generation = ++generation_;
    busy_ = true;
    result_.reset();
  }
  latest_ = std::move(work);
  interrupted_ = false;
  Job& started = *job;
  jobs_.push_back(std::move(job));
  try {
    started.thread = std::thread([this, &started] { Run(started); });
  } catch (...) {
    jobs_.pop_back();
    Cancel();
    throw;
  }
}

void BackgroundWork::Run(Job& job) {
  Result result;
  try {
    result.outcome = job.work(job.cancel);
  } catch (...) {
    result.error = std::current_exception();
  }
  bool newest = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!job.cancel && job.generation == generation_) {
      result_ = std::move(result);
      newest = true;
    }
  }
  if (newest && ready_) ready_();
  changed_.notify_all();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    job.ended = true;
  }
}

void BackgroundWork::Cancel() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const std::unique_ptr<Job>& job : jobs_) job->cancel = true;
    busy_ = false;
    result_.reset();
  }
  changed_.notify_all();
  latest_ = nullptr;
  interrupted_ = false;
}

bool BackgroundWork::Busy() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return busy_;
}

bool BackgroundWork::Take(std::unique_ptr<Outcome>& outcome) {
  std::optional<Result> result;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!result_) return false;
    result.swap(result_);
    busy_ = false;
  }
  JoinEnded();
  if (result->error) std::rethrow_exception(result->error);
  outcome = std::move(result->outcome);
  return true;
}

bool BackgroundWork::Wait(std::chrono::milliseconds timeout) const {
  std::unique_lock<std::mutex> lock(mutex_);
  return changed_.wait_for(lock, timeout, [this] { return result_.has_value() || !busy_; });
}

void BackgroundWork::Interrupt() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!pausedByCaptures_ || !busy_ || result_) return;
  for (const std::unique_ptr<Job>& job : jobs_) job->cancel = true;
  interrupted_ = true;
}

void BackgroundWork::Resume() {
  if (!interrupted_) return;
  Work work = latest_;
  Start(std::move(work));
}

// Joins the threads that have ended; those still running are left to end on their own.
void BackgroundWork::JoinEnded() {
  for (auto job = jobs_.begin(); job != jobs_.end();) {
    bool ended;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      ended = (*job)->ended;
    }
    if (!ended) {
      ++job;
      continue;
    }
    (*job)->thread.join();
    job = jobs_.erase(job);
  }
}

DecodePause::DecodePause() {
  if (pauses++ > 0) return;
  for (BackgroundWork* decoder : Decoders()) decoder->Interrupt();
}

DecodePause::~DecodePause() {
  if (--pauses > 0) return;
  for (BackgroundWork* decoder : std::vector<BackgroundWork*>(Decoders())) {
    try {
      decoder->Resume();
    } catch (...) {  // no thread to be had: that picture is not shown, as after a Cancel
    }
  }
}

void EndBackgroundDecodes() {
  for (BackgroundWork* decoder : Decoders()) decoder->End();
}

BackgroundDecode::Decode FullSizeDecode(std::string path) {
  return [path = std::move(path)](const std::atomic<bool>& cancel) {
    vcl::TBitmap picture;
    LoadFromJpgFile(picture, path, nullptr, &cancel);
    return picture;
  };
}

BackgroundDecode::Decode PreviewDecode(std::string path, int maxWidth, int maxHeight) {
  return [path = std::move(path), maxWidth, maxHeight](const std::atomic<bool>& cancel) {
    vcl::TBitmap picture;
    LoadJpgPreview(picture, path, maxWidth, maxHeight, &cancel);
    return picture;
  };
}
