#include "platform/media/VideoPlayer.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include "platform/audio/AudioClip.h"
#include "platform/render/Texture2D.h"

namespace qx::platform {

namespace {

constexpr int kChannels = 2;
constexpr double kAudioAhead = 0.3;       // s of sound kept decoded ahead of the clock
constexpr int kMaxPacketsPerUpdate = 96;  // a frame never waits long on a busy file
constexpr std::size_t kMaxQueuedPictures = 64;
constexpr std::size_t kQueueCapacity = static_cast<std::size_t>(VideoPlayer::kSampleRate) * kChannels * 2;

std::string ErrorText(int code) {
    char buffer[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, buffer, sizeof buffer);
    return buffer;
}

// Decoded sound waiting for the audio source; the clip's reader holds it too, so it outlives the
// player while the source still reads.
class SampleQueue {
public:
    SampleQueue() : ring_(kQueueCapacity) {}
    std::size_t Size() const { return size_; }
    std::size_t Room() const { return ring_.size() - size_; }
    void Push(std::span<const float> samples) {
        for (float s : samples) {
            if (size_ == ring_.size()) return;
            ring_[(head_ + size_) % ring_.size()] = s;
            ++size_;
        }
    }
    // Fills `out`, silence where nothing is decoded yet.
    void Pop(std::span<float> out) {
        for (float& s : out) {
            if (size_ == 0) {
                s = 0;
                continue;
            }
            s = ring_[head_];
            head_ = (head_ + 1) % ring_.size();
            --size_;
        }
    }
    void Clear() { head_ = size_ = 0; }

private:
    std::vector<float> ring_;
    std::size_t head_ = 0, size_ = 0;
};

}  // namespace

struct VideoPlayer::Impl {
    AVFormatContext* format = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    SwsContext* scaler = nullptr;
    SwrContext* resampler = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;       // the video's next picture
    AVFrame* audioFrame = nullptr;
    std::deque<AVPacket*> videoPackets;  // read ahead for the sound, not decoded yet
    int videoStream = -1, audioStream = -1;
    double timeBase = 0;  // s per tick of the video stream
    double clock = 0;
    double pendingPts = -1;  // a decoded frame that is not due yet
    bool pendingFrame = false;
    bool playing = false;
    bool ended = false;     // the file is read to its end
    bool finished = false;  // and its last picture decoded
    bool notifyReady = false;
    std::string pendingError;
    int width = 0, height = 0;
    std::shared_ptr<SampleQueue> queue = std::make_shared<SampleQueue>();
    std::shared_ptr<AudioClip> clip;
    std::vector<float> converted;
    // Set to give up a file that is still being opened; the demuxer asks it while it reads.
    std::shared_ptr<std::atomic<bool>> abort = std::make_shared<std::atomic<bool>>(false);

    ~Impl() { Close(); }

    void Close() {
        sws_freeContext(scaler);
        scaler = nullptr;
        swr_free(&resampler);
        avcodec_free_context(&video);
        avcodec_free_context(&audio);
        avformat_close_input(&format);
        av_packet_free(&packet);
        av_frame_free(&frame);
        av_frame_free(&audioFrame);
        for (AVPacket*& p : videoPackets) av_packet_free(&p);
        videoPackets.clear();
        videoStream = audioStream = -1;
        playing = ended = finished = pendingFrame = false;
        clock = 0;
        width = height = 0;
        clip.reset();
        // The old clip may still be read by a source: it gets silence from then on.
        queue->Clear();
        queue = std::make_shared<SampleQueue>();
    }

    static AVCodecContext* OpenDecoder(AVStream* stream) {
        const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
        if (!codec) return nullptr;
        AVCodecContext* context = avcodec_alloc_context3(codec);
        if (!context || avcodec_parameters_to_context(context, stream->codecpar) < 0 || avcodec_open2(context, codec, nullptr) < 0) {
            avcodec_free_context(&context);
            return nullptr;
        }
        return context;
    }

    static int Interrupted(void* flag) { return static_cast<std::atomic<bool>*>(flag)->load() ? 1 : 0; }

    // Runs on the opening thread: touches nothing but this object.
    bool Open(const std::string& path) {
        format = avformat_alloc_context();
        if (!format) return Fail("Out of memory");
        format->interrupt_callback.callback = &Impl::Interrupted;
        format->interrupt_callback.opaque = abort.get();
        int code = avformat_open_input(&format, path.c_str(), nullptr, nullptr);
        if (code < 0) return Fail("Unable to open the video: " + ErrorText(code));
        code = avformat_find_stream_info(format, nullptr);
        if (code < 0) return Fail("Unable to read the video: " + ErrorText(code));
        videoStream = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        if (videoStream < 0) return Fail("The file holds no video");
        AVStream* stream = format->streams[videoStream];
        video = OpenDecoder(stream);
        if (!video || video->width <= 0 || video->height <= 0) return Fail("The video's format is not supported");
        timeBase = av_q2d(stream->time_base);
        width = video->width;
        height = video->height;
        audioStream = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, videoStream, nullptr, 0);
        if (audioStream >= 0) OpenAudio(format->streams[audioStream]);
        packet = av_packet_alloc();
        frame = av_frame_alloc();
        audioFrame = av_frame_alloc();
        if (!packet || !frame || !audioFrame) return Fail("Out of memory");
        playing = true;
        notifyReady = true;
        return true;
    }

    // A sound that does not open leaves the video silent rather than unplayable.
    void OpenAudio(AVStream* stream) {
        audio = OpenDecoder(stream);
        if (!audio) {
            audioStream = -1;
            return;
        }
        AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
        if (swr_alloc_set_opts2(&resampler, &stereo, AV_SAMPLE_FMT_FLT, kSampleRate, &audio->ch_layout, audio->sample_fmt,
                                audio->sample_rate, 0, nullptr) < 0 ||
            swr_init(resampler) < 0) {
            swr_free(&resampler);
            avcodec_free_context(&audio);
            audioStream = -1;
            return;
        }
    }

    // On the frame loop, once the file is open.
    void MakeClip() {
        if (!audio || clip) return;
        std::shared_ptr<SampleQueue> source = queue;
        clip = AudioClip::Create("Video", kSampleRate, kChannels, kSampleRate, true,
                                 [source](std::span<float> data) { source->Pop(data); });
    }

    bool Fail(const std::string& message) {
        Close();
        pendingError = message;
        return false;
    }

    void Draw(Texture2D& target) {
        const int w = target.width(), h = target.height();
        if (w <= 0 || h <= 0) return;
        scaler = sws_getCachedContext(scaler, frame->width, frame->height, static_cast<AVPixelFormat>(frame->format), w, h,
                                      AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (!scaler) return;
        if (target.format() != TextureFormat::RGBA32) target.Reinitialize(w, h, TextureFormat::RGBA32);
        // The texture's first row is the bottom one: write the picture upside down.
        std::uint8_t* last = target.data().data() + static_cast<std::size_t>(h - 1) * w * 4;
        std::uint8_t* planes[4] = {last, nullptr, nullptr, nullptr};
        int strides[4] = {-w * 4, 0, 0, 0};
        sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, planes, strides);
        target.Apply();
    }

    void ReceiveAudio() {
        while (avcodec_receive_frame(audio, audioFrame) == 0) {
            const int out = swr_get_out_samples(resampler, audioFrame->nb_samples);
            if (out > 0) {
                converted.resize(static_cast<std::size_t>(out) * kChannels);
                auto* dest = reinterpret_cast<std::uint8_t*>(converted.data());
                const int n = swr_convert(resampler, &dest, out, const_cast<const std::uint8_t**>(audioFrame->extended_data),
                                          audioFrame->nb_samples);
                if (n > 0) queue->Push(std::span<const float>(converted.data(), static_cast<std::size_t>(n) * kChannels));
            }
            av_frame_unref(audioFrame);
        }
    }

    // One packet of the file: sound is decoded at once, pictures wait in videoPackets. False at
    // the end of the file (the decoders are then drained).
    bool ReadPacket() {
        if (ended || av_read_frame(format, packet) < 0) {
            if (!ended) {
                ended = true;
                avcodec_send_packet(video, nullptr);
                if (audio) {
                    avcodec_send_packet(audio, nullptr);
                    ReceiveAudio();
                }
            }
            return false;
        }
        if (packet->stream_index == videoStream) {
            videoPackets.push_back(av_packet_clone(packet));
        } else if (packet->stream_index == audioStream && audio) {
            if (avcodec_send_packet(audio, packet) == 0) ReceiveAudio();
        }
        av_packet_unref(packet);
        return true;
    }

    // The next picture of the video decoder into `frame`, reading packets as needed (sound packets
    // on the way are decoded into the queue). False at the end or when the budget is spent.
    bool NextVideoFrame(int& budget) {
        while (true) {
            const int got = avcodec_receive_frame(video, frame);
            if (got == 0) return true;
            if (got == AVERROR_EOF) {
                finished = true;
                return false;
            }
            if (!videoPackets.empty()) {
                AVPacket* next = videoPackets.front();
                videoPackets.pop_front();
                if (next) avcodec_send_packet(video, next);  // a broken packet is skipped
                av_packet_free(&next);
                continue;
            }
            if (ended) {
                finished = true;  // a decoder that gives nothing more after draining
                return false;
            }
            if (budget-- <= 0) return false;
            ReadPacket();
        }
    }

    void Advance(double seconds, Texture2D* target) {
        if (!playing) return;
        clock += std::max(0.0, seconds);
        int budget = kMaxPacketsPerUpdate;
        while (true) {
            if (!pendingFrame) {
                if (!NextVideoFrame(budget)) break;
                const std::int64_t pts = frame->best_effort_timestamp;
                pendingPts = pts == AV_NOPTS_VALUE ? clock : pts * timeBase;
                pendingFrame = true;
            }
            if (pendingPts > clock + 1e-6) break;
            if (target) Draw(*target);
            av_frame_unref(frame);
            pendingFrame = false;
        }
        // The source reads its blocks ahead of the picture.
        const auto ahead = static_cast<std::size_t>(kAudioAhead * kSampleRate * kChannels);
        while (audio && queue->Size() < ahead && videoPackets.size() < kMaxQueuedPictures && budget-- > 0) {
            if (!ReadPacket()) break;
        }
        if (finished && !pendingFrame) playing = false;
    }
};

// A file being opened on a thread of its own (reading its headers may take a while); the player
// takes the result in Update. A player that stops first leaves the result to the thread to free.
struct VideoPlayer::Job {
    std::mutex mutex;
    std::condition_variable doneChanged;
    bool done = false;
    bool cancelled = false;
    std::unique_ptr<Impl> result;
    std::shared_ptr<std::atomic<bool>> abort;
};

VideoPlayer::VideoPlayer() : impl_(std::make_unique<Impl>()) {
    // What goes wrong with a file reaches the player as errorReceived, not as the library's log.
    av_log_set_level(AV_LOG_QUIET);
}

VideoPlayer::~VideoPlayer() { CancelJob(); }

void VideoPlayer::CancelJob() {
    if (!job_) return;
    std::unique_ptr<Impl> opened;
    {
        std::lock_guard lock(job_->mutex);
        job_->cancelled = true;
        job_->abort->store(true);
        opened = std::move(job_->result);
    }
    job_.reset();
}

void VideoPlayer::Play(const std::string& path) {
    CancelJob();
    impl_ = std::make_unique<Impl>();
    if (path.empty()) {
        impl_->pendingError = "No video was chosen";
        return;
    }
    auto job = std::make_shared<Job>();
    auto opening = std::make_unique<Impl>();
    job->abort = opening->abort;
    try {
        std::thread([job, path, opening = std::move(opening)]() mutable {
            opening->Open(path);
            std::unique_ptr<Impl> unwanted;
            {
                std::lock_guard lock(job->mutex);
                if (job->cancelled) {
                    unwanted = std::move(opening);
                } else {
                    job->result = std::move(opening);
                }
                job->done = true;
            }
            job->doneChanged.notify_all();
        }).detach();
    } catch (const std::system_error&) {
        impl_->pendingError = "Unable to open the video";
        return;
    }
    job_ = std::move(job);
}

void VideoPlayer::Stop() {
    CancelJob();
    impl_ = std::make_unique<Impl>();
}

bool VideoPlayer::WaitForActivity(int milliseconds) {
    if (!job_) return true;
    std::unique_lock lock(job_->mutex);
    return job_->doneChanged.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return job_->done; });
}

bool VideoPlayer::isPreparing() const { return static_cast<bool>(job_); }
bool VideoPlayer::isPlaying() const { return impl_->playing; }
double VideoPlayer::time() const { return impl_->clock; }
int VideoPlayer::width() const { return impl_->width; }
int VideoPlayer::height() const { return impl_->height; }
const std::shared_ptr<AudioClip>& VideoPlayer::audioClip() const { return impl_->clip; }

void VideoPlayer::Update(double seconds) {
    if (job_) {
        std::unique_ptr<Impl> opened;
        {
            std::lock_guard lock(job_->mutex);
            if (!job_->done) return;
            opened = std::move(job_->result);
        }
        job_.reset();
        if (!opened) return;
        impl_ = std::move(opened);
        impl_->MakeClip();
    }
    if (!impl_->pendingError.empty()) {
        const std::string message = std::move(impl_->pendingError);
        impl_->pendingError.clear();
        if (errorReceived) errorReceived(message);
        return;
    }
    if (impl_->notifyReady) {
        impl_->notifyReady = false;
        impl_->Advance(0, targetTexture.get());  // the first picture shows with the notice
        if (prepareCompleted) prepareCompleted(impl_->width, impl_->height);
        return;
    }
    impl_->Advance(seconds, targetTexture.get());
}

}  // namespace qx::platform
