#!/usr/bin/env bash
# The README's Slurm array job on a real cluster of one machine: munge with a key made for this
# run, slurmctld and slurmd on 127.0.0.1 with a configuration of this test's own (ports, spool,
# state and logs in a scratch folder), the array job of four shards and the merge job that
# depends on it, waited for; the merge must be the same files, byte for byte, as one run on
# this machine. Everything it started is stopped at the end, whatever happened.
#
#   slurm_cluster_test.sh ORVANTA_CLI
#
# Exit 77 (a skip, to CTest) when Slurm or munge is not installed; scripts/deps installs them.
set -uo pipefail
cli=$1

for tool in slurmctld slurmd sbatch squeue sinfo scontrol munged; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "slurm test: $tool is not installed (scripts/deps installs slurm-wlm and munge): skipped"
    exit 77
  fi
done

scratch=$(mktemp -d /tmp/orvanta-slurm.XXXXXX)
chmod 700 "$scratch"
pids=()
stop() {
  # Jobs first, then the daemons this test started, each by its own pid.
  [ -n "${SLURM_CONF:-}" ] && scancel --quiet --user "$(id -un)" >/dev/null 2>&1
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null; done
  for pid in "${pids[@]}"; do
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null
  done
  rm -rf "$scratch"
}
trap stop EXIT
fail() {
  echo "slurm test: $*" >&2
  for log in munged.log slurmctld.log slurmd.log runs/s1.log runs/merge.log; do
    [ -f "$scratch/$log" ] && { echo "--- $log" >&2; tail -n 15 "$scratch/$log" >&2; }
  done
  exit 1
}

# munge, on a key of its own and a socket in the scratch folder.
head -c 1024 /dev/urandom >"$scratch/munge.key"
chmod 400 "$scratch/munge.key"
mkdir -p "$scratch/munge"
chmod 700 "$scratch/munge"
munged --foreground --force --key-file="$scratch/munge.key" --socket="$scratch/munge/socket" \
  --pid-file="$scratch/munge/munged.pid" --seed-file="$scratch/munge/seed" \
  --log-file="$scratch/munged.log" --num-threads=2 >>"$scratch/munged.log" 2>&1 &
pids+=($!)
for _ in $(seq 50); do [ -S "$scratch/munge/socket" ] && break; sleep 0.1; done
[ -S "$scratch/munge/socket" ] || fail "munged did not start"

# Two free ports on 127.0.0.1.
port=$((20000 + RANDOM % 20000))
while ss -Htln 2>/dev/null | grep -qE ":($port|$((port + 1)))\b"; do port=$((port + 2)); done
node=$(hostname -s)
user=$(id -un)
mkdir -p "$scratch/state" "$scratch/spool" "$scratch/runs"
cat >"$scratch/slurm.conf" <<CONF
ClusterName=orvanta-test
SlurmctldHost=$node(127.0.0.1)
SlurmctldPort=$port
SlurmdPort=$((port + 1))
SlurmUser=$user
SlurmdUser=$user
AuthType=auth/munge
AuthInfo=socket=$scratch/munge/socket
CredType=cred/munge
StateSaveLocation=$scratch/state
SlurmdSpoolDir=$scratch/spool
SlurmctldPidFile=$scratch/slurmctld.pid
SlurmdPidFile=$scratch/slurmd.pid
SlurmctldLogFile=$scratch/slurmctld.log
SlurmdLogFile=$scratch/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
SchedulerType=sched/builtin
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
MpiDefault=none
ReturnToService=2
MinJobAge=300
NodeName=$node NodeAddr=127.0.0.1 CPUs=2 State=UNKNOWN
PartitionName=orvanta Nodes=$node Default=YES MaxTime=INFINITE State=UP
CONF
export SLURM_CONF="$scratch/slurm.conf"

slurmctld -D -i -f "$SLURM_CONF" >>"$scratch/slurmctld.log" 2>&1 &
pids+=($!)
slurmd -D -f "$SLURM_CONF" >>"$scratch/slurmd.log" 2>&1 &
pids+=($!)
ready=""
for _ in $(seq 150); do
  state=$(sinfo -h -N -o '%t' 2>/dev/null | head -n 1)
  case "$state" in idle*) ready=1; break ;; esac
  sleep 0.2
done
[ -n "$ready" ] || fail "the node did not come up (state '${state:-none}')"

# The README's array job, four shards of a small run, and the merge that waits for it.
run=(--levels 14-16 --runs 2 --seed 5)
cat >"$scratch/sim.sh" <<JOB
#!/bin/bash
#SBATCH --job-name=orvanta-sim
#SBATCH --array=1-4
#SBATCH --cpus-per-task=1
#SBATCH --output=$scratch/runs/s%a.log
"$cli" sim ${run[*]} --jobs "\$SLURM_CPUS_PER_TASK" \\
  --shard "\$SLURM_ARRAY_TASK_ID/\$SLURM_ARRAY_TASK_COUNT" --out "$scratch/runs/s\$SLURM_ARRAY_TASK_ID"
JOB
cd "$scratch" || fail "no scratch folder"
array=$(sbatch --parsable "$scratch/sim.sh") || fail "sbatch of the array job failed"
array=${array%%;*}
merge=$(sbatch --parsable --dependency="afterok:$array" --output="$scratch/runs/merge.log" \
  --wrap "'$cli' sim-merge $scratch/runs/s1 $scratch/runs/s2 $scratch/runs/s3 $scratch/runs/s4 --out $scratch/runs/whole") ||
  fail "sbatch of the merge job failed"
merge=${merge%%;*}
echo "slurm test: array job $array, merge job $merge"

done=""
for _ in $(seq 600); do
  if [ -z "$(squeue -h -j "$array,$merge" -o '%i' 2>/dev/null)" ]; then done=1; break; fi
  sleep 0.2
done
[ -n "$done" ] || fail "the jobs did not finish in two minutes"
for k in 1 2 3 4; do
  [ -f "$scratch/runs/s$k/attempts.csv" ] || fail "shard $k wrote no attempts"
done
[ -f "$scratch/runs/whole/report.html" ] || fail "the merge job wrote no report"

"$cli" sim "${run[@]}" --jobs 2 --out "$scratch/one" >/dev/null 2>&1 || fail "the run on one machine failed"
for f in run.txt attempts.csv levels.csv curve.csv curve.png report.html; do
  cmp -s "$scratch/one/$f" "$scratch/runs/whole/$f" || fail "$f of the cluster's merge differs from one run's"
done
echo "slurm test: four shards on Slurm merged into the files of one run"
