# Shell functions for a private Dovecot POP3 server on loopback (demo and benchmarks).
#   dovecot_init WORKDIR PORT       writes the configuration and an empty password file
#   dovecot_add_user WORKDIR USER PASSWORD   (before dovecot_start: Dovecot notices a changed
#                                             password file only by its time stamp, in seconds)
#   dovecot_start WORKDIR PORT
#   dovecot_deliver WORKDIR USER FILE...     (messages with CR LF line ends)
#   dovecot_deliver_many WORKDIR USER COUNT
#   dovecot_stop WORKDIR
# WORKDIR must be searchable by the "mail" user (chmod 755).

dovecot_conf() {
  local work=$1 port=$2 uid gid
  uid=$(id -u mail); gid=$(id -g mail)
  cat > "$work/dovecot.conf" <<CONF
protocols = pop3
listen = 127.0.0.1
base_dir = $work/run
state_dir = $work/state
instance_name = kitemail-$$-$port
log_path = $work/dovecot.log
disable_plaintext_auth = no
auth_failure_delay = 0
first_valid_uid = $uid
mail_location = maildir:$work/mail/%u
pop3_uidl_format = %08Xu%08Xv
ssl = no
passdb {
  driver = passwd-file
  args = scheme=PLAIN $work/passwd
}
userdb {
  driver = static
  args = uid=$uid gid=$gid home=$work/mail/%u
}
service pop3-login {
  inet_listener pop3 {
    port = $port
  }
}
CONF
}

dovecot_add_user() {
  local work=$1 user=$2 password=$3
  echo "$user:{PLAIN}$password::::::" >> "$work/passwd"
  mkdir -p "$work/mail/$user/cur" "$work/mail/$user/new" "$work/mail/$user/tmp"
  chown -R mail:mail "$work/mail"
}

dovecot_deliver() {
  local work=$1 user=$2 file n=0
  shift 2
  for file in "$@"; do
    n=$((n + 1))
    install -o mail -g mail -m 600 "$file" "$work/mail/$user/new/$(date +%s).M$n.$$.kitemail"
  done
}

dovecot_deliver_many() {
  "${PYTHON:-python3}" - "$1/mail/$2" "$3" <<'PY'
import os, sys
root, n = sys.argv[1], int(sys.argv[2])
for i in range(n):
    body = b"From: bulk@example.jp\r\nSubject: message %d\r\n\r\nbody\r\n" % i
    name = "%d.M%dP1.bench,S=%d,W=%d" % (1700000000 + i, i, len(body), len(body))
    with open(os.path.join(root, "new", name), "wb") as f:
        f.write(body)
PY
  chown -R mail:mail "$1/mail/$2"
}

dovecot_init() {
  : > "$1/passwd"
  dovecot_conf "$1" "$2"
}

dovecot_start() {
  local work=$1 port=$2
  dovecot -c "$work/dovecot.conf"
  for _ in $(seq 1 100); do
    (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && return 0
    sleep 0.05
  done
  echo "dovecot did not start" >&2
  return 1
}

dovecot_stop() {
  local pid
  pid=$(cat "$1/run/master.pid" 2>/dev/null) || return 0
  kill "$pid" 2>/dev/null || true
}

free_port() {
  "${PYTHON:-python3}" -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'
}
