# Sourced by the fuzz scripts: the committed seed folder of a target.
corpus_of() {
    case "$1" in
        fuzz_identify) echo fuzz/corpus/identify ;;
        fuzz_write_obs) echo fuzz/corpus/write ;;
        fuzz_write_*) echo "fuzz/corpus/write-${1#fuzz_write_}" ;;
        fuzz_copy_obs) echo fuzz/corpus/read ;;
        fuzz_copy_*) echo "fuzz/corpus/copy-${1#fuzz_copy_}" ;;
        *) echo fuzz/corpus/read ;;
    esac
}
